/*
 * Supplies the shared kernel test fixtures: a fixed list of cases, the table each one uses, seeded
 * pseudo-random frames and the colour a kernel should produce before blending. kernelCases builds
 * its list once on first call and hands out the same vector after that. expectedLutColour maps and
 * clamps the input itself, then asks the CPU lookup for a plain [0, 1] lookup of that one pixel.
 */
#include "tests/kernels/KernelFrames.h"

#include <algorithm>

#include "lut/LutInterpolation.h"
#include "tests/lut/LutTestTables.h"

const std::vector<KernelCase>& kernelCases()
{
    // Covers sizes 33 down to the single-entry table, blends 1, 0.6, 0.3 and 0, and input ranges
    // wider, narrower and much narrower (a span of 0.005) than [0, 1].
    static const std::vector<KernelCase> cases = {
        {"identity", 33, 1.0f, 0.0f, 1.0f, true},
        {"bumpy 17", 17, 1.0f, 0.0f, 1.0f, false},
        {"bumpy 2", 2, 1.0f, 0.0f, 1.0f, false},
        {"single entry", 1, 1.0f, 0.0f, 1.0f, false},
        {"blend 0.3", 9, 0.3f, 0.0f, 1.0f, false},
        {"blend 0", 9, 0.0f, 0.0f, 1.0f, false},
        {"range 0.1 to 0.9", 9, 1.0f, 0.1f, 0.9f, false},
        {"range 0 to 2, blend 0.6", 9, 0.6f, 0.0f, 2.0f, false},
        {"narrow range", 9, 1.0f, 0.5f, 0.505f, false},
    };
    return cases;
}

std::vector<float> tableFor(const KernelCase& c)
{
    return c.identity ? identityTable(c.lutSize) : makeTable(c.lutSize, bumpy);
}

std::vector<float> makeFrame(int width, int height, float min, float max, unsigned seed)
{
    std::vector<float> frame(std::size_t(width) * height * 4);
    const float span = max - min;
    for (float& v : frame) {
        // A linear congruential step; its top 24 bits divided by 2^24 give a fraction in [0, 1),
        // so values fall in [min - 0.2·span, min + 1.2·span), for [0, 1] that is [-0.2, 1.2).
        seed = seed * 1664525u + 1013904223u;
        v = min - 0.2f * span + 1.4f * span * float(seed >> 8) / float(1 << 24);
    }
    const float specials[] = {min, max, 1.0f, 0.0f};
    // The specials go into the colour of pixels 0, 4, 8 and 12 (float offset 16·i), alpha stays
    // random, and the bound skips them in frames too small to hold them.
    for (std::size_t i = 0; i < 4 && 16 * i + 3 < frame.size(); ++i)
        for (int c = 0; c < 3; ++c)
            frame[16 * i + c] = specials[i];
    return frame;
}

std::array<float, 3> expectedLutColour(const std::vector<float>& table, const KernelCase& c, const float* in)
{
    const float scale = lutInputScale(c.inputRange0, c.inputRange1);
    float mapped[3];
    for (int ch = 0; ch < 3; ++ch)
        mapped[ch] = std::min(std::max((in[ch] - c.inputRange0) * scale, 0.0f), 1.0f);
    float out[3];
    applyLutCPU(mapped, out, table.data(), 0.0f, 1.0f, false, static_cast<unsigned char>(c.lutSize), 1, 3);
    return {out[0], out[1], out[2]};
}
