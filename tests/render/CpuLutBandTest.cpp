/*
 * Tests applyLutToBand, which maps each pixel of a band through a 3D LUT described by a LutParams
 * of table, edge size, blend and input range. Results are checked three ways. They are compared
 * with applyLutCPU run on the same pixels packed together, with a per-pixel float lookup, and, bit
 * for bit on every depth, with referenceBand built from the row helpers and applyLutCPUScalar.
 * TestImage padding and sentinels show whether writes stay inside the band.
 */
#include "render/CpuLutBand.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "lut/LutInterpolation.h"
#include "render/PixelRows.h"
#include "tests/lut/SimdTargets.h"
#include "tests/render/TestImage.h"
#include "tests/render/TestLuts.h"

namespace {

// The whole image as one packed run through the plain tetrahedral lookup.
template <typename T>
std::vector<T> packedLookup(const TestImage& image, const std::vector<float>& table, int n)
{
    const OfxRectI b = image.view.bounds;
    const int count = (b.x2 - b.x1) * (b.y2 - b.y1);
    const int c = image.view.components;
    std::vector<T> in(std::size_t(count) * c), out(in.size());
    std::size_t i = 0;
    for (int y = b.y1; y < b.y2; ++y) {
        // Each row is copied without its padding, so T must match the image's bytes per component;
        // i then advances by one row of components.
        std::memcpy(&in[i], image.view.pixel(b.x1, y), std::size_t(b.x2 - b.x1) * c * sizeof(T));
        i += std::size_t(b.x2 - b.x1) * c;
    }
    // The lookup runs with input range 0..1 over count pixels of c components in a single call.
    applyLutCPU(in.data(), out.data(), table.data(), 0.0f, 1.0f, false, (unsigned char)n, count,
                (unsigned char)c);
    return out;
}

template <typename T>
void expectSameAsPackedLookup(int components)
{
    const int n = 9;
    const auto table = twistedTable(n);
    const OfxRectI bounds{0, 0, 13, 7};
    TestImage source(bounds, components, int(sizeof(T)));
    source.fillPattern();
    TestImage destination(bounds, components, int(sizeof(T)));
    // Blend 1 and range 0..1, so the band result should equal the lookup alone.
    applyLutToBand(source.view, destination.view, bounds, {table.data(), n, 1.0f, 0.0f, 1.0f});

    const std::vector<T> expected = packedLookup<T>(source, table, n);
    // i walks expected in the same row-major, component-by-component order that packedLookup
    // packed it in.
    std::size_t i = 0;
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 13; ++x)
            for (int k = 0; k < components; ++k, ++i)
                ASSERT_EQ(reinterpret_cast<const T*>(destination.view.pixel(x, y))[k], expected[i])
                    << x << "," << y << "," << k;
}

TEST(CpuLutBand, FullBlendEqualsTheTetrahedralLookup)
{
    expectSameAsPackedLookup<uint8_t>(4);
    expectSameAsPackedLookup<uint8_t>(3);
    expectSameAsPackedLookup<float>(4);
    expectSameAsPackedLookup<float>(3);
}

TEST(CpuLutBand, BlendMixesAllFourChannelsWithTheSource)
{
    const int n = 5;
    const auto table = twistedTable(n);
    const OfxRectI bounds{0, 0, 6, 3};
    TestImage source(bounds, 4, 4);
    source.fillPattern();
    TestImage full(bounds, 4, 4), quarter(bounds, 4, 4), none(bounds, 4, 4);
    applyLutToBand(source.view, full.view, bounds, {table.data(), n, 1.0f, 0.0f, 1.0f});
    applyLutToBand(source.view, quarter.view, bounds, {table.data(), n, 0.25f, 0.0f, 1.0f});
    applyLutToBand(source.view, none.view, bounds, {table.data(), n, 0.0f, 0.0f, 1.0f});
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x) {
            // Every alpha entry of the twisted table is 1, so full blend gives alpha 1.
            EXPECT_EQ(full.get(x, y, 3), 1.0f);
            for (int k = 0; k < 4; ++k) {
                // Blend weighs the lookup by blend and the source by 1 - blend on all four
                // channels, alpha included. With 0.25, a lookup of 1 over a source of 0.2 gives
                // 0.25 + 0.15 = 0.4.
                EXPECT_FLOAT_EQ(quarter.get(x, y, k), full.get(x, y, k) * 0.25f + source.get(x, y, k) * 0.75f);
                // Blend 0 must return the source unchanged.
                EXPECT_EQ(none.get(x, y, k), source.get(x, y, k));
            }
        }
}

TEST(CpuLutBand, WritesExactlyItsBandOfPaddedRows)
{
    const int n = 7;
    const auto table = twistedTable(n);
    const OfxRectI bounds{-4, 3, 20, 17};
    // The band spans x 0..10 and y 6..8, inside bounds that start at a negative x.
    const OfxRectI band{0, 6, 11, 9};
    for (int bytes : {1, 2, 4}) {
        SCOPED_TRACE(bytes);
        TestImage source(bounds, 3, bytes, 12);
        source.fillPattern();
        TestImage destination(bounds, 3, bytes, 36);
        applyLutToBand(source.view, destination.view, band, {table.data(), n, 1.0f, 0.0f, 1.0f});
        for (int y = bounds.y1; y < bounds.y2; ++y)
            for (int x = bounds.x1; x < bounds.x2; ++x) {
                if (!TestImage::inside(band, x, y)) {
                    ASSERT_TRUE(destination.isUntouched(x, y)) << x << "," << y;
                    continue;
                }
                // The reference reads the stored source back as floats and looks it up one pixel
                // at a time.
                float in[3] = {source.get(x, y, 0), source.get(x, y, 1), source.get(x, y, 2)}, out[3];
                applyLutCPU(in, out, table.data(), 0.0f, 1.0f, false, n, 1, 3);
                // An integer destination may be off by half a step from rounding, 0.5 / 255 ≈
                // 0.00196 for bytes, while a float destination holds the lookup exactly.
                const float tolerance = bytes == 4 ? 0.0f : 0.5f / (bytes == 1 ? 255.0f : 65535.0f);
                for (int k = 0; k < 3; ++k)
                    ASSERT_NEAR(destination.get(x, y, k), out[k], tolerance) << x << "," << y;
            }
        EXPECT_TRUE(destination.paddingIsUntouched());
    }
}

TEST(CpuLutBand, InputsOutsideTheRangeTakeTheNearestEdge)
{
    const int n = 9;
    const auto table = twistedTable(n);
    const float inputs[][3] = {{-0.25f, 0.5f, 1.7f}, {-3.0f, 0.5f, 3.0f}};
    // Each component below 0 must act as 0 and each above 1 as 1: -0.25 and -3 become 0, and 1.7
    // and 3 become 1.
    const float edges[][3] = {{0.0f, 0.5f, 1.0f}, {0.0f, 0.5f, 1.0f}};
    const OfxRectI bounds{0, 0, 2, 1};
    TestImage source(bounds, 3, 4), edge(bounds, 3, 4);
    for (int x = 0; x < 2; ++x)
        for (int k = 0; k < 3; ++k) {
            source.set(x, 0, k, inputs[x][k]);
            edge.set(x, 0, k, edges[x][k]);
        }
    TestImage out(bounds, 3, 4), expected(bounds, 3, 4);
    applyLutToBand(source.view, out.view, bounds, {table.data(), n, 1.0f, 0.0f, 1.0f});
    // The clamped inputs run through the same call give the expected values, so no table values
    // need to be worked out here.
    applyLutToBand(edge.view, expected.view, bounds, {table.data(), n, 1.0f, 0.0f, 1.0f});
    for (int x = 0; x < 2; ++x)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(out.get(x, 0, k), expected.get(x, 0, k)) << x << "," << k;
}

TEST(CpuLutBand, InputRangeIsHonoured)
{
    const int n = 17;
    const auto table = identityTable(n);
    const OfxRectI bounds{0, 0, 1, 1};
    TestImage source(bounds, 3, 4), destination(bounds, 3, 4);
    source.set(0, 0, 0, 0.7f);
    source.set(0, 0, 1, 0.2f);
    source.set(0, 0, 2, 1.2f);
    // Range 0.2..1.2 maps v to (v - 0.2) / 1.0, so 0.7 becomes 0.5, 0.2 becomes 0 and 1.2 becomes
    // 1; the identity table returns those values unchanged.
    applyLutToBand(source.view, destination.view, bounds, {table.data(), n, 1.0f, 0.2f, 1.2f});
    EXPECT_NEAR(destination.get(0, 0, 0), 0.5f, 1e-5);
    EXPECT_NEAR(destination.get(0, 0, 1), 0.0f, 1e-5);
    EXPECT_NEAR(destination.get(0, 0, 2), 1.0f, 1e-5);
}

// The band's pixels worked out one step at a time, through float RGBA rows and the scalar
// lookup: map and clamp to the range (NaN to 0), look up, blend all four channels, write.
void referenceBand(const ImagePixels& source, const ImagePixels& destination, const OfxRectI& band,
                   const LutParams& lut)
{
    const int width = band.x2 - band.x1;
    std::vector<float> in(std::size_t(width) * 4), mapped(in.size()), out(in.size());
    const float scale = lutInputScale(lut.inputRange0, lut.inputRange1);
    for (int y = band.y1; y < band.y2; ++y) {
        readRowRGBA(source, y, band.x1, band.x2, in.data());
        for (std::size_t i = 0; i < in.size(); ++i) {
            const float v = (in[i] - lut.inputRange0) * scale;
            // NaN fails v > 0.0f and so maps to 0. The clamp keeps every lookup input inside the
            // 0..1 range that the scalar call is given.
            mapped[i] = v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
        }
        applyLutCPUScalar(mapped.data(), out.data(), lut.table, 0.0f, 1.0f, false,
                          static_cast<unsigned char>(lut.dimSize), width, 4);
        for (std::size_t i = 0; i < in.size(); ++i)
            out[i] = out[i] * lut.blend + in[i] * (1.0f - lut.blend);
        writeRowRGBA(out.data(), destination, y, band.x1, band.x2);
    }
}

bool sameBits(const TestImage& a, const TestImage& b)
{
    // All bytes are compared, padding included, so both results must also leave identical
    // sentinels outside the band.
    return a.memory == b.memory;
}

// Every depth and component count on both sides, a source that covers only part of the band,
// odd widths, the range mapping and a partial blend; float sources also hold values out of
// range and NaN. The result matches the scalar steps exactly, on every instruction set.
TEST(CpuLutBand, EveryFormatMatchesTheScalarSteps)
{
    const int n = 17;
    const auto table = twistedTable(n);
    // The second LutParams has blend 0.3 and range 0.1..0.9, so mapping and partial blending are
    // both exercised.
    const LutParams luts[] = {{table.data(), n, 1.0f, 0.0f, 1.0f}, {table.data(), n, 0.3f, 0.1f, 0.9f}};
    const OfxRectI bounds{-3, 0, 41, 5};
    const OfxRectI sourceBounds{0, 1, 37, 5};
    // The band runs x -3..39, 43 pixels, an odd width, and leaves column 40 untouched. The source
    // covers only x 0..36 and y 1..4, so band pixels left of 0, right of 36 and on row 0 have no
    // source.
    const OfxRectI band{-3, 0, 40, 5};
    onEveryInstructionSet([&] {
        for (int sourceBytes : {1, 2, 4})
            for (int destinationBytes : {1, 2, 4})
                for (int components : {3, 4})
                    for (const LutParams& lut : luts) {
                        SCOPED_TRACE(::testing::Message() << sourceBytes << " to " << destinationBytes << " bytes, "
                                                          << components << " components, blend " << lut.blend);
                        TestImage source(sourceBounds, components, sourceBytes);
                        // Seed 7 gives a pattern different from the default.
                        source.fillPattern(7);
                        if (sourceBytes == 4) {
                            // The four values go on row 2 at x 0 to 3, into component x %
                            // components. With 3 components, 0.95 at x = 3 lands in component 0.
                            const float odd[] = {-0.5f, 1.5f, std::numeric_limits<float>::quiet_NaN(), 0.95f};
                            for (int x = 0; x < 4; ++x)
                                source.set(x, 2, x % components, odd[x]);
                        }
                        TestImage actual(bounds, components, destinationBytes);
                        TestImage expected(bounds, components, destinationBytes);
                        applyLutToBand(source.view, actual.view, band, lut);
                        referenceBand(source.view, expected.view, band, lut);
                        EXPECT_TRUE(sameBits(actual, expected));
                    }
    });
}

}  // namespace
