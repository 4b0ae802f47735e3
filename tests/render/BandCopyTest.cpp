/*
 * Tests the pixel-row helpers and copyBand, which copies a rectangle of rows from a source image
 * into a destination image of the same or another format. Each test builds padded TestImage
 * buffers whose bytes start as a sentinel, runs the call and then checks three things: the pixel
 * values, the sentinel left outside the band and in the row padding, and zeros wherever there is
 * no source. The empty {} last argument to copyBand passes no abort check; AbortStopsBetweenRows
 * passes one.
 */
#include "render/BandCopy.h"
#include "render/PixelRows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/render/TestImage.h"

namespace {

// One pixel layout to try: 3 or 4 components, each stored in 1, 2 or 4 bytes, and TestImage reads
// 4-byte components as float.
struct Format {
    int components;
    int bytesPerComponent;
};
const Format kFormats[] = {{3, 1}, {4, 1}, {3, 2}, {4, 2}, {3, 4}, {4, 4}};

std::string describe(const Format& f)
{
    return std::to_string(f.components) + " components of " + std::to_string(f.bytesPerComponent) + " bytes";
}

// Rounding to nearest, worked: 0.998 * 255 = 254.49 gives 254, 0.999 * 255 = 254.745 gives 255,
// and 0.5 * 255 = 127.5 goes up to 128. Values above 1 and infinity clamp to the top value, while
// negatives and NaN give 0.
TEST(PixelRows, IntegerComponentsRoundToNearestWithinTheirRange)
{
    struct Case {
        float value;
        uint8_t byte;
        uint16_t shortValue;
    };
    const Case cases[] = {
        {0.0f, 0, 0},          {1.0f, 255, 65535},        {0.998f, 254, 65404},
        {0.999f, 255, 65469},  {0.5f, 128, 32768},        {1.2f, 255, 65535},
        {-0.1f, 0, 0},         {std::numeric_limits<float>::quiet_NaN(), 0, 0},
        {std::numeric_limits<float>::infinity(), 255, 65535},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(toByte(c.value), c.byte);
        EXPECT_EQ(toShort(c.value), c.shortValue);
    }
}

// Every byte and every 16-bit value, divided by its maximum, must convert back to itself, so the
// conversion may never be a step off. ASSERT stops at the first miss instead of reporting
// thousands.
TEST(PixelRows, IntegerComponentsSurviveTheTripThroughFloat)
{
    for (int v = 0; v < 256; ++v)
        ASSERT_EQ(toByte(float(v) / 255.0f), v);
    for (int v = 0; v < 65536; ++v)
        ASSERT_EQ(toShort(float(v) / 65535.0f), v);
}

TEST(PixelRows, ReadingPadsAlphaAndZeroesWhatLiesOutside)
{
    // Bounds x 2..5 and y 5..6 with three components, so the row read below has pixels before and
    // after the image and no alpha of its own.
    TestImage image({2, 5, 6, 7}, 3, 1);
    image.fillPattern();
    float row[8 * 4];
    readRowRGBA(image.view, 6, 0, 8, row);
    for (int x = 0; x < 8; ++x) {
        SCOPED_TRACE(x);
        const bool covered = x >= 2 && x < 6;
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(row[x * 4 + k], covered ? image.get(x, 6, k) : 0.0f);
        // A covered pixel gets alpha 1 because the source has no fourth component; an uncovered
        // one is zero in all four.
        EXPECT_EQ(row[x * 4 + 3], covered ? 1.0f : 0.0f);
    }
    readRowRGBA(image.view, 7, 0, 8, row);  // a row above the image
    for (float v : row)
        EXPECT_EQ(v, 0.0f);
}

TEST(BandCopy, CopiesExactlyTheBandInEveryFormat)
{
    const OfxRectI bounds{-3, 10, 21, 30};
    const OfxRectI band{1, 14, 17, 19};
    for (const Format& f : kFormats) {
        SCOPED_TRACE(describe(f));
        TestImage source(bounds, f.components, f.bytesPerComponent, 8);
        // Padding of 8 and 40 bytes gives the two images different row strides, so a copy that
        // used one stride for both would land in the wrong place.
        TestImage destination(bounds, f.components, f.bytesPerComponent, 40);
        source.fillPattern();
        copyBand(&source.view, destination.view, band, {});
        for (int y = bounds.y1; y < bounds.y2; ++y)
            for (int x = bounds.x1; x < bounds.x2; ++x) {
                if (!TestImage::inside(band, x, y)) {
                    ASSERT_TRUE(destination.isUntouched(x, y)) << x << "," << y;
                    continue;
                }
                // Both sides have the same format, so every byte of a band pixel must match
                // exactly.
                ASSERT_EQ(std::memcmp(destination.view.pixel(x, y), source.view.pixel(x, y),
                                      std::size_t(f.components * f.bytesPerComponent)),
                          0)
                    << x << "," << y;
            }
        EXPECT_TRUE(destination.paddingIsUntouched());
    }
}

TEST(BandCopy, PixelsWithoutSourceBecomeZeros)
{
    const OfxRectI bounds{0, 0, 12, 8};
    for (const Format& f : kFormats) {
        SCOPED_TRACE(describe(f));
        // The source covers only x 4..8 and y 2..4 of the 12 by 8 destination.
        TestImage source({4, 2, 9, 5}, f.components, f.bytesPerComponent);
        source.fillPattern();
        TestImage destination(bounds, f.components, f.bytesPerComponent);
        TestImage noSource(bounds, f.components, f.bytesPerComponent);
        copyBand(&source.view, destination.view, bounds, {});
        // A null source is accepted and fills the whole band with zeros, alpha included.
        copyBand(nullptr, noSource.view, bounds, {});
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 12; ++x)
                for (int k = 0; k < f.components; ++k) {
                    const bool covered = TestImage::inside(source.view.bounds, x, y);
                    ASSERT_EQ(destination.get(x, y, k), covered ? source.get(x, y, k) : 0.0f);
                    ASSERT_EQ(noSource.get(x, y, k), 0.0f);
                }
        EXPECT_TRUE(destination.paddingIsUntouched());
    }
}

TEST(BandCopy, DifferentFormatsAreConverted)
{
    const OfxRectI bounds{0, 0, 9, 4};
    TestImage source(bounds, 3, 1);
    source.fillPattern();
    for (const Format& f : kFormats) {
        SCOPED_TRACE(describe(f));
        TestImage destination(bounds, f.components, f.bytesPerComponent);
        copyBand(&source.view, destination.view, bounds, {});
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 9; ++x) {
                // A byte value v becomes v/255, and as 16 bits it becomes v * 257 out of 65535,
                // which is the same ratio (128 gives 32896), so every depth holds the source
                // within float rounding.
                for (int k = 0; k < 3; ++k)
                    ASSERT_NEAR(destination.get(x, y, k), source.get(x, y, k), 1e-6);
                if (f.components == 4) {
                    // The 3-component source has no alpha, so 4-component destinations get alpha
                    // 1.
                    ASSERT_EQ(destination.get(x, y, 3), 1.0f);
                }
            }
    }
}

TEST(BandCopy, AbortStopsBetweenRows)
{
    const OfxRectI bounds{0, 0, 5, 6};
    for (int rowsBeforeAbort : {0, 2}) {
        SCOPED_TRACE(rowsBeforeAbort);
        TestImage source(bounds, 4, 1);
        source.fillPattern();
        TestImage destination(bounds, 4, 1);
        int asked = 0;
        // The check is asked before each row, and the copy stops once it returns true. With
        // rowsBeforeAbort 2 it answers false, false, true, so rows 0 and 1 are copied and rows 2
        // to 5 keep the sentinel. With 0 nothing is copied.
        copyBand(&source.view, destination.view, bounds, [&] { return asked++ >= rowsBeforeAbort; });
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 5; ++x)
                EXPECT_EQ(destination.isUntouched(x, y), y >= rowsBeforeAbort) << x << "," << y;
    }
}

TEST(BandCopy, NothingIsWrittenOutsideTheDestination)
{
    TestImage source({0, 0, 10, 10}, 4, 4);
    source.fillPattern();
    // With zero padding, the last pixel's bytes sit at the very end of the pixel memory.
    TestImage destination({2, 2, 6, 6}, 4, 4, 0);
    std::vector<unsigned char> guard(64, TestImage::kSentinel);
    // The guard is 64 bytes, one row's worth at width 4 with 4 components of 4 bytes. The insert
    // may move the vector, so view.data is pointed at the new storage.
    destination.memory.insert(destination.memory.end(), guard.begin(), guard.end());
    destination.view.data = destination.memory.data();
    // The band spans 0..10 while the destination holds only 2..5, so the copy must keep to the
    // destination's own bounds.
    copyBand(&source.view, destination.view, {0, 0, 10, 10}, {});
    for (std::size_t i = destination.memory.size() - 64; i < destination.memory.size(); ++i)
        ASSERT_EQ(destination.memory[i], TestImage::kSentinel);
    // The destination's last pixel is still copied.
    EXPECT_EQ(destination.get(5, 5, 0), source.get(5, 5, 0));
}

}  // namespace
