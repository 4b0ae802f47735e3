// The CUDA kernel's per-pixel work, compiled for the host.
#include "render/kernels/GainAdjustPixel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "lut/LutInterpolation.h"
#include "tests/kernels/KernelFrames.h"

namespace {

// Four floats, one table entry as the kernel reads it; runFrame views the flat float table as an
// array of these, so the table must hold four floats per entry.
struct Entry {
    float x, y, z, w;
};

// A 13 × 4 frame gives 52 pixels, enough for makeFrame's special values in pixels 0, 4, 8 and 12.
constexpr int kWidth = 13;
constexpr int kHeight = 4;

// Every pixel of a frame of four floats a pixel, as the kernel's threads would do it.
std::vector<float> runFrame(const std::vector<float>& table, const std::vector<float>& source, int lutSize, float blend,
                            float inputRange0, float inputRange1, int components)
{
    // Prefilled with -7 so that any value the kernel never writes shows up; the three-component
    // run relies on this to check that alpha is left alone.
    std::vector<float> result(source.size(), -7.0f);
    const Entry* lut = reinterpret_cast<const Entry*>(table.data());
    // Calls applyPixel once for each (x, y), passing lutSize - 1 as the largest table index and
    // the scale lutInputScale derives from the input range.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            gain_adjust::applyPixel(lut, kWidth, x, y, source.data(), result.data(), lutSize, float(lutSize) - 1.0f,
                                    blend, inputRange0, lutInputScale(inputRange0, inputRange1), components);
    return result;
}

TEST(GainAdjustPixel, MatchesTheTetrahedralLookupWithBlendAndAlpha)
{
    // Each case runs twice, with four and with three components, over the same four-float source
    // frame.
    for (int components : {3, 4})
        for (const KernelCase& c : kernelCases()) {
            const std::vector<float> table = tableFor(c);
            const std::vector<float> source = makeFrame(kWidth, kHeight, c.inputRange0, c.inputRange1, 3);
            const std::vector<float> result =
                runFrame(table, source, c.lutSize, c.blend, c.inputRange0, c.inputRange1, components);
            for (std::size_t p = 0; p < source.size(); p += 4) {
                // Expected colour is the CPU tetrahedral lookup blended with the source: for blend
                // 0.3, a LUT value of 0.8 and a source of 0.2 gives 0.8 × 0.3 + 0.2 × 0.7 = 0.38.
                const auto lut = expectedLutColour(table, c, &source[p]);
                for (int ch = 0; ch < 3; ++ch)
                    ASSERT_NEAR(result[p + ch], lut[ch] * c.blend + source[p + ch] * (1.0f - c.blend), 2e-5)
                        << c.name << " pixel " << p / 4 << " channel " << ch;
                // Alpha is copied with four components and left alone with three.
                ASSERT_EQ(result[p + 3], components == 4 ? source[p + 3] : -7.0f) << c.name;
            }
        }
}

TEST(GainAdjustPixel, WithoutATableCopiesTheColour)
{
    const std::vector<float> source = makeFrame(kWidth, kHeight, 0.0f, 1.0f, 9);
    // A zero or negative size means no table, so the frame must come back unchanged, alpha
    // included, whatever the blend of 0.4 would do.
    for (int lutSize : {0, -3}) {
        const std::vector<float> result = runFrame({}, source, lutSize, 0.4f, 0.0f, 1.0f, 4);
        EXPECT_EQ(result, source);
    }
}

TEST(GainAdjustPixel, TopCornerAndNaN)
{
    const int n = 5;
    // A 5-entry bumpy table at full blend over the plain [0, 1] range.
    const KernelCase c{"bumpy", n, 1.0f, 0.0f, 1.0f, false};
    const std::vector<float> table = tableFor(c);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<float> source(std::size_t(kWidth) * kHeight * 4, 0.5f);
    // Pixel 0 is white, the cube's top corner, and must map exactly (no tolerance) to the table's
    // final entry; source[4] puts a NaN in the red of pixel 1.
    source[0] = source[1] = source[2] = 1.0f;
    source[4] = nan;
    const std::vector<float> result = runFrame(table, source, n, 1.0f, 0.0f, 1.0f, 4);
    // The last four floats of the table are the entry at index (n - 1, n - 1, n - 1).
    const float* last = &table[table.size() - 4];
    for (int ch = 0; ch < 3; ++ch)
        EXPECT_EQ(result[ch], last[ch]);
    // A NaN stays in its pixel: no crash, no stray read.
    EXPECT_TRUE(std::isnan(result[4]));
}

}  // namespace
