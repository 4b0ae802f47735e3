/*
 * Checks OFX::Image::getPixelAddress, whose offset is (y − y1) × rowBytes + (x − x1) × pixel bytes
 * from the data pointer. Negative row bytes walk rows backwards. Coordinates outside the bounds, a
 * null data pointer, or a custom depth or component layout give nullptr.
 */
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "ofx/Image.h"

namespace {

// A 4x3 RGBA float image with bounds (10, 20)-(14, 23) and 8 bytes of padding per row.
struct PaddedImage {
    // Four 4-byte float components make 16 bytes a pixel, so a row is 64 bytes of pixels plus 8 of
    // padding, 72 in all.
    static constexpr int kRowBytes = 4 * 16 + 8;
    std::vector<unsigned char> memory = std::vector<unsigned char>(3 * kRowBytes);
    // Declared after memory, so the vector exists when its data pointer is taken.
    OFX::Image image{memory.data(), OfxRectI{10, 20, 14, 23}, kRowBytes, OFX::eBitDepthFloat,
                     OFX::ePixelComponentRGBA};
};

TEST(ImagePixelAddress, FollowsBoundsAndRowBytes)
{
    PaddedImage p;
    EXPECT_EQ(p.image.getPixelBytes(), 16);
    EXPECT_EQ(p.image.getPixelComponentCount(), 4);
    const struct {
        int x, y;
        std::ptrdiff_t offset;
    } inside[] = {{10, 20, 0}, {13, 20, 48}, {10, 21, PaddedImage::kRowBytes}, {13, 22, 2 * PaddedImage::kRowBytes + 48}};
    for (const auto& c : inside)
        EXPECT_EQ(static_cast<unsigned char*>(p.image.getPixelAddress(c.x, c.y)) - p.memory.data(), c.offset)
            << c.x << "," << c.y;
}

TEST(ImagePixelAddress, NullOutsideTheBounds)
{
    PaddedImage p;
    // The bounds exclude x2 and y2, so x 14 and y 23 already lie outside.
    const std::pair<int, int> outside[] = {{9, 20}, {14, 20}, {10, 19}, {10, 23}, {-1000000, 20}, {INT32_MAX, INT32_MAX}};
    for (const auto& [x, y] : outside)
        EXPECT_EQ(p.image.getPixelAddress(x, y), nullptr) << x << "," << y;
}

TEST(ImagePixelAddress, BottomUpRowsWithNegativeRowBytes)
{
    // Rows stored top row first: the data pointer is the bottom row, rows go backwards.
    std::vector<unsigned char> memory(2 * 3 * 3);
    unsigned char* bottom = memory.data() + 2 * 3 * 2;
    OFX::Image image(bottom, OfxRectI{0, 0, 3, 3}, -9, OFX::eBitDepthUByte, OFX::ePixelComponentRGB);
    EXPECT_EQ(image.getPixelAddress(0, 0), bottom);
    // RGB bytes give 3 per pixel and rows step −9, so bottom + 2 × (−9) + 1 × 3 = bottom − 15.
    EXPECT_EQ(static_cast<unsigned char*>(image.getPixelAddress(1, 2)), bottom - 18 + 3);
}

TEST(ImagePixelAddress, NullWithoutDataOrWithAnUnknownPixelSize)
{
    unsigned char byte = 0;
    OFX::Image noData(nullptr, OfxRectI{0, 0, 1, 1}, 4, OFX::eBitDepthUByte, OFX::ePixelComponentRGBA);
    OFX::Image customDepth(&byte, OfxRectI{0, 0, 1, 1}, 4, OFX::eBitDepthCustom, OFX::ePixelComponentRGBA);
    OFX::Image customComponents(&byte, OfxRectI{0, 0, 1, 1}, 4, OFX::eBitDepthUByte, OFX::ePixelComponentCustom);
    EXPECT_EQ(noData.getPixelAddress(0, 0), nullptr);
    EXPECT_EQ(customDepth.getPixelAddress(0, 0), nullptr);
    EXPECT_EQ(customComponents.getPixelAddress(0, 0), nullptr);
}

} // namespace
