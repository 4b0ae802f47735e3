// Images in memory: every depth and component layout, bounds off the origin, padded rows.
#include "tests/host/TestImage.h"

#include <gtest/gtest.h>

using namespace testhost;

namespace {

// One image format to test: depth, layout and bytes of padding per row.
struct Layout {
    Depth depth;
    Components components;
    int padding;
};

class TestImageLayouts : public ::testing::TestWithParam<Layout> {};

TEST_P(TestImageLayouts, AddressesPixelsByBoundsAndRowBytes)
{
    const Layout l = GetParam();
    // Bounds off the origin: 10 pixels wide and 4 rows high, starting at (-3, 5).
    const OfxRectI bounds{-3, 5, 7, 9};
    TestImage image(l.depth, l.components, bounds, l.padding);
    EXPECT_EQ(image.rowBytes(), 10 * componentCount(l.components) * bytesPerComponent(l.depth) + l.padding);
    EXPECT_EQ(image.pixelAddress(-3, 5), image.data());
    EXPECT_EQ(static_cast<char*>(image.pixelAddress(-2, 6)),
              static_cast<char*>(image.data()) + image.rowBytes() + image.pixelBytes());
    // Bounds are half-open: x2 and anything below y1 fall outside.
    EXPECT_EQ(image.pixelAddress(7, 5), nullptr);
    EXPECT_EQ(image.pixelAddress(-3, 4), nullptr);

    image.set(6, 8, componentCount(l.components) - 1, 1.0f);
    image.set(-3, 5, 0, 0.5f);
    // 1.0 is exact at every depth, so equality holds; 0.5 is only near at integer depths.
    EXPECT_EQ(image.get(6, 8, componentCount(l.components) - 1), 1.0f);
    EXPECT_NEAR(image.get(-3, 5, 0), 0.5f, 1.0f / 255);
    // set and the zeroing in the constructor must not have reached the padding.
    EXPECT_TRUE(image.paddingIntact());

    // An unpadded copy with the same bounds: packed pixels make the padding difference irrelevant.
    TestImage copy(l.depth, l.components, bounds, 0);
    copy.setPackedPixels(image.packedPixels());
    std::string why;
    EXPECT_TRUE(copy.samePixels(image, &why)) << why;
    copy.set(0, 7, 0, 0.25f);
    EXPECT_FALSE(copy.samePixels(image, &why));
    // The first difference is reported with its coordinates.
    EXPECT_NE(why.find("(0, 7)"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(AllFormats, TestImageLayouts,
                         ::testing::Values(Layout{Depth::Byte, Components::RGBA, 0}, Layout{Depth::Byte, Components::RGB, 3},
                                           Layout{Depth::Short, Components::RGBA, 6}, Layout{Depth::Short, Components::Alpha, 0},
                                           Layout{Depth::Float, Components::RGBA, 16}, Layout{Depth::Float, Components::RGB, 4},
                                           Layout{Depth::Float, Components::Alpha, 8}));

TEST(TestImage, SeesWritesIntoRowPadding)
{
    TestImage image(Depth::Byte, Components::RGBA, {0, 0, 2, 2}, 4);
    // Two 4-byte pixels end row 0 at byte 8, so byte 9 is the row's second padding byte.
    static_cast<unsigned char*>(image.data())[2 * 4 + 1] = 0;
    EXPECT_FALSE(image.paddingIntact());
}

// Guarded pixels behave as ordinary ones, and a touch one byte past either end faults.
TEST(TestImageDeathTest, GuardPageFollowsOrPrecedesThePixels)
{
    for (const Placement placement : {Placement::EndAtGuardPage, Placement::StartAtGuardPage}) {
        // Padding 4 with guarded placement exercises the shortened last row.
        const TestImage image = TestImage::gradient(Depth::Float, Components::RGB, {2, 3, 9, 7}, 4, placement);
        const TestImage copy = image;
        // The copy must keep the placement of the image it was copied from.
        EXPECT_EQ(copy.placement(), placement);
        std::string why;
        // Compared against a heap gradient, so placement must not change pixel values.
        EXPECT_TRUE(copy.samePixels(TestImage::gradient(Depth::Float, Components::RGB, {2, 3, 9, 7}, 4), &why)) << why;
        EXPECT_TRUE(copy.paddingIntact());

        const auto* first = static_cast<const volatile unsigned char*>(image.pixelAddress(2, 3));
        // (8, 6) is the last pixel of bounds {2, 3, 9, 7}; adding pixelBytes - 1 gives its last
        // byte.
        const auto* last = static_cast<const volatile unsigned char*>(image.pixelAddress(8, 6)) + image.pixelBytes() - 1;
        const volatile unsigned char* outside = placement == Placement::EndAtGuardPage ? last + 1 : first - 1;
        // Reading one byte beyond either end must end the process.
        EXPECT_DEATH((void)*outside, "");
    }
}

TEST(TestImage, GradientSpansTheUnitRange)
{
    const TestImage g = TestImage::gradient(Depth::Float, Components::RGBA, {10, 10, 20, 15});
    // Width 10 gives w = 9, so x 19 reaches red 1; height 5 gives h = 4, so y 14 reaches green 1.
    EXPECT_EQ(g.get(10, 10, 0), 0.0f);
    EXPECT_EQ(g.get(19, 10, 0), 1.0f);
    EXPECT_EQ(g.get(10, 14, 1), 1.0f);
    EXPECT_EQ(g.get(15, 12, 3), 1.0f);
}

TEST(TestImage, FormatNamesRoundTrip)
{
    for (Depth d : {Depth::Byte, Depth::Short, Depth::Float})
        EXPECT_EQ(depthFromName(depthName(d)), d);
    for (Components c : {Components::RGB, Components::RGBA, Components::Alpha})
        EXPECT_EQ(componentsFromName(componentsName(c)), c);
    // Half depth has an OFX name but no Depth value, so the conversion throws.
    EXPECT_THROW(depthFromName(ofx::kBitDepthHalf), std::invalid_argument);
}

}  // namespace
