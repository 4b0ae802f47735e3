/*
 * Checks how LutGallery turns a frame passed to updateImage into a thumbnail and a folder canvas,
 * read back through its getters. The expected sizes keep the frame's aspect: 512 wide for a wide
 * or square frame, and 1024 tall for a narrow one, with the other side truncated but never below
 * one pixel. Alpha always comes out opaque, and the component type follows bytes per pixel over
 * channels. A frame that breaks a rule throws std::invalid_argument and leaves the previous
 * thumbnail untouched.
 */
#include "manager/FolderIcon.h"
#include "manager/LutGallery.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace {

// Before any frame there is nothing to resize, so the pixel and canvas getters give null and the
// size is zero.
TEST(LutGalleryThumbnail, HasNothingBeforeTheFirstFrame) {
    const LutGallery gallery;
    EXPECT_EQ(gallery.getThumbPixels(), nullptr);
    EXPECT_EQ(gallery.getFolderIcon(), nullptr);
    EXPECT_EQ(gallery.getThumbWidth(), 0);
}

TEST(LutGalleryThumbnail, FloatRgbaFrameGivesAnOpaqueFloatThumbnail) {
    const int width = 1920, height = 1080;
    // Red and green hold each pixel's column and row as a fraction of the frame, so a thumbnail
    // pixel shows which source pixel it came from; the zero alpha must come out as 1.0.
    std::vector<float> frame(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < frame.size(); i += 4) {
        const std::size_t pixelIndex = i / 4;
        frame[i] = static_cast<float>(pixelIndex % width) / width;
        frame[i + 1] = static_cast<float>(pixelIndex / width) / height;
        frame[i + 2] = 0.25f;
        frame[i + 3] = 0.0f;
    }
    LutGallery gallery;
    gallery.updateImage(frame.data(), width, height, 4, 16);
    // 512 wide keeps 16:9, since 1080 × 512 / 1920 = 288.
    ASSERT_EQ(gallery.getThumbWidth(), 512);
    ASSERT_EQ(gallery.getThumbHeight(), 288);
    EXPECT_EQ(gallery.getChannels(), 4);
    EXPECT_EQ(gallery.getBytesPerPixel(), 16);
    const float* thumb = static_cast<const float*>(gallery.getThumbPixels());
    for (int i = 0; i < 512 * 288; ++i)
        ASSERT_EQ(thumb[i * 4 + 3], 1.0f) << i;
    // The last thumbnail pixel (511, 287) comes from source column 511 × 1919 / 512 = 1915 and row
    // 287 × 1079 / 288 = 1075, both truncated, the same formula the narrow-frame test checks.
    const float* last = thumb + (287 * 512 + 511) * 4;
    EXPECT_EQ(last[0], 1915.0f / width);
    EXPECT_EQ(last[1], 1075.0f / height);
    EXPECT_EQ(last[2], 0.25f);
}

TEST(LutGalleryThumbnail, ComponentTypeFollowsBytesPerPixel) {
    // Each frame is 2 × 2 pixels of one colour; the thumbnail holds that colour in its own type.
    const float floatRgb[] = {0.25f, 0.5f, 0.75f, 0.25f, 0.5f, 0.75f,
                              0.25f, 0.5f, 0.75f, 0.25f, 0.5f, 0.75f};
    const std::uint8_t byteRgba[] = {10, 20, 30, 0, 10, 20, 30, 0, 10, 20, 30, 0, 10, 20, 30, 0};
    const std::uint16_t wordRgb[] = {0x1000, 0x2000, 0x3000, 0x1000, 0x2000, 0x3000,
                                     0x1000, 0x2000, 0x3000, 0x1000, 0x2000, 0x3000};
    LutGallery gallery;

    // Bytes per pixel over channels picks the component size: 12 / 3 gives 4-byte floats, 4 / 4
    // gives bytes and 6 / 3 gives 16-bit words. A 2 × 2 frame is square, so its thumbnail is 512 ×
    // 512.
    gallery.updateImage(const_cast<float*>(floatRgb), 2, 2, 3, 12);
    ASSERT_EQ(gallery.getThumbWidth(), 512);
    const float* floats = static_cast<const float*>(gallery.getThumbPixels());
    // Index 3 × (512 × 512 − 1) is the red of the last pixel, which must still read 0.25 after the
    // resize.
    EXPECT_EQ(floats[3 * (512 * 512 - 1)], 0.25f);
    EXPECT_EQ(floats[3 * (512 * 512 - 1) + 2], 0.75f);

    gallery.updateImage(const_cast<std::uint8_t*>(byteRgba), 2, 2, 4, 4);
    const std::uint8_t* bytes = static_cast<const std::uint8_t*>(gallery.getThumbPixels());
    // The byte frame's alpha of 0 must become 255, the byte form of opaque; pixel 1000 of the
    // thumbnail is compared.
    const std::uint8_t expectedRgba[] = {10, 20, 30, 255};
    EXPECT_EQ(std::memcmp(bytes + 4 * 1000, expectedRgba, 4), 0);

    gallery.updateImage(const_cast<std::uint16_t*>(wordRgb), 2, 2, 3, 6);
    EXPECT_EQ(gallery.getBytesPerPixel(), 6);
    bytes = static_cast<const std::uint8_t*>(gallery.getThumbPixels());
    const std::uint8_t expectedRgb[] = {0x10, 0x20, 0x30};
    EXPECT_EQ(std::memcmp(bytes + 3 * 1000, expectedRgb, 3), 0);
}

// Frames far taller or wider than the usual get a small thumbnail of the whole frame, with a
// folder canvas of its size.
TEST(LutGalleryThumbnail, NarrowAndFlatFramesGiveSmallThumbnailsOfTheWholeFrame) {
    struct Case {
        int width, height, thumbWidth, thumbHeight;
    };
    // Worked sizes: 2 × 2000 is 1024 tall and 2 × 1024 / 2000 = 1.02 truncates to 1 wide; 4 × 1080
    // gives 4 × 1024 / 1080 = 3.79, so 3; 4000 × 1 is 512 wide and 512 / 4000 truncates to 0 yet
    // stays 1 tall.
    const Case cases[] = {{2, 2000, 1, 1024}, {4, 1080, 3, 1024}, {4000, 1, 512, 1}};
    for (const Case& c : cases) {
        // Pixel (x, y) holds (x, y, 0.25, 0).
        std::vector<float> frame(static_cast<std::size_t>(c.width) * c.height * 4, 0.25f);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                float* p = &frame[(static_cast<std::size_t>(y) * c.width + x) * 4];
                p[0] = static_cast<float>(x);
                p[1] = static_cast<float>(y);
                p[3] = 0.0f;
            }
        LutGallery gallery;
        gallery.updateImage(frame.data(), c.width, c.height, 4, 16);
        ASSERT_EQ(gallery.getThumbWidth(), c.thumbWidth) << c.width << "x" << c.height;
        ASSERT_EQ(gallery.getThumbHeight(), c.thumbHeight) << c.width << "x" << c.height;
        ASSERT_NE(gallery.getFolderIcon(), nullptr);
        const float* thumb = static_cast<const float*>(gallery.getThumbPixels());
        ASSERT_NE(thumb, nullptr);
        // The last pixel comes from near the frame's far corner, as the resize always picks.
        const float* last = thumb + (static_cast<std::size_t>(c.thumbHeight) * c.thumbWidth - 1) * 4;
        // This is integer arithmetic because the resize truncates: for 2 × 2000 the last row comes
        // from 1023 × 1999 / 1024 = 1997.
        EXPECT_EQ(last[0], (c.thumbWidth - 1) * (c.width - 1) / c.thumbWidth) << c.width << "x" << c.height;
        EXPECT_EQ(last[1], (c.thumbHeight - 1) * (c.height - 1) / c.thumbHeight) << c.width << "x" << c.height;
        EXPECT_EQ(last[2], 0.25f);
        EXPECT_EQ(last[3], 1.0f);
    }
}

TEST(LutGalleryThumbnail, FolderCanvasCentresTheFolderIcon) {
    std::vector<std::uint8_t> frame(1920 * 1080 * 3, 0);
    LutGallery gallery;
    // An all-black 1920 × 1080 frame gives a 512 × 288 canvas, so a 100-pixel icon centres at (512
    // − 100) / 2 = 206 and (288 − 100) / 2 = 94.
    gallery.updateImage(frame.data(), 1920, 1080, 3, 3);
    const std::uint8_t* canvas = gallery.getFolderIcon();
    ASSERT_NE(canvas, nullptr);
    for (int y = 0; y < 288; ++y)
        for (int x = 0; x < 512; ++x) {
            const std::uint8_t* p = canvas + 4 * (y * 512 + x);
            const bool inIcon = x >= 206 && x <= 305 && y >= 94 && y <= 193;
            const std::uint8_t* expected =
                inIcon ? folder() + 4 * ((y - 94) * folderIconSize + (x - 206)) : nullptr;
            // Icon pixels with alpha above 128 are copied whole; fainter icon pixels and
            // everything outside the icon must stay all zero.
            if (expected && expected[3] > 128)
                ASSERT_EQ(std::memcmp(p, expected, 4), 0) << x << "," << y;
            else
                ASSERT_EQ(p[0] | p[1] | p[2] | p[3], 0) << x << "," << y;
        }
}

TEST(LutGalleryThumbnail, RejectsUnreadableFramesAndKeepsThePreviousThumbnail) {
    std::vector<std::uint8_t> frame(720 * 576 * 4, 50);
    LutGallery gallery;
    gallery.updateImage(frame.data(), 720, 576, 4, 4);
    // 720 × 576 gives 512 × 409, since 576 × 512 / 720 = 409.6 truncates.
    ASSERT_EQ(gallery.getThumbHeight(), 409);
    const void* thumb = gallery.getThumbPixels();

    struct Case {
        const char* name;
        void* pixels;
        int width, height, channels, bytesPerPixel;
    };
    // The cases reject 2 and 5 channels, a 3-byte component (9 / 3), bytes per pixel not divisible
    // by channels, null pixels, and a zero or negative size.
    const Case invalid[] = {
        {"two channels", frame.data(), 10, 10, 2, 2},
        {"five channels", frame.data(), 10, 10, 5, 5},
        {"three bytes per component", frame.data(), 10, 10, 3, 9},
        {"bytes per pixel not a multiple", frame.data(), 10, 10, 4, 5},
        {"no pixels", nullptr, 10, 10, 4, 4},
        {"zero width", frame.data(), 0, 10, 4, 4},
        {"negative height", frame.data(), 10, -1, 4, 4},
    };
    for (const Case& c : invalid)
        EXPECT_THROW(gallery.updateImage(c.pixels, c.width, c.height, c.channels, c.bytesPerPixel),
                     std::invalid_argument)
            << c.name;

    // The pointer must be the same one, not just the size: a rejected frame may neither reallocate
    // nor replace the earlier thumbnail.
    EXPECT_EQ(gallery.getThumbPixels(), thumb);
    EXPECT_EQ(gallery.getThumbWidth(), 512);
    EXPECT_EQ(gallery.getThumbHeight(), 409);
    EXPECT_EQ(gallery.getBytesPerPixel(), 4);
}

}  // namespace
