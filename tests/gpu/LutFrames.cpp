/*
 * Builds deterministic float frames and curved LUT tables for the GPU back-end tests, and computes
 * the result a back-end should give by running the CPU tetrahedral lookup on each pixel. The tests
 * pass the frame and table to a back-end, and they pass the same inputs to expectedLutFrame for
 * comparison. inputScale is the one place both sides get the scale. Because they share it, a
 * change to lutInputScale moves the expectation and the back-end arguments together.
 */
#include "tests/gpu/LutFrames.h"

#include <cmath>

#include "lut/LutInterpolation.h"

std::vector<float> makeFrame(int width, int height, int components, unsigned seed, float low, float high)
{
    std::vector<float> frame(size_t(width) * height * components);
    // The seed is mixed into the starting state so that neighbouring seeds such as 1 and 2 begin
    // far apart. Unsigned arithmetic wraps modulo 2³², so overflow is defined here.
    unsigned state = seed * 2654435761u + 1;
    for (float& value : frame) {
        state = state * 1664525u + 1013904223u;
        // The top 24 bits over 2²⁴ give a fraction in [0, 1), which is stretched by 1.1. For
        // example, low 0.2 and high 1.2 give values in [0.2, 1.3).
        value = low + float(state >> 8) / float(1u << 24) * 1.1f * (high - low);
    }
    return frame;
}

std::vector<float> makeCurvedTable(int n)
{
    std::vector<float> table(size_t(n) * n * n * 4);
    // With n = 1 the step is 0, so the single entry sits at coordinate 0. With n = 0 the table is
    // empty.
    const double step = n > 1 ? 1.0 / (n - 1) : 0.0;
    for (int b = 0; b < n; ++b) {
        for (int g = 0; g < n; ++g) {
            for (int r = 0; r < n; ++r) {
                // Red varies fastest, then green, then blue, with four floats per entry. For n =
                // 5, entry (r 2, g 4, b 0) starts at float 4 × (4 × 5 + 2) = 88.
                float* entry = &table[4 * ((size_t(b) * n + g) * n + r)];
                const double R = r * step, G = g * step, B = b * step;
                entry[0] = float(R * R * 0.8 + 0.1 * G);
                entry[1] = float(std::sqrt(G) * 0.9 + 0.05 * B * R);
                entry[2] = float(0.5 * B + 0.3 * std::sin(3.0 * R) + 0.1);
                entry[3] = 1.0f;
            }
        }
    }
    return table;
}

float inputScale(float inputRange0, float inputRange1)
{
    return lutInputScale(inputRange0, inputRange1);
}

std::vector<float> expectedLutFrame(const std::vector<float>& input, int components, const std::vector<float>& table,
                                    int n, float blend, float inputRange0, float inputRange1)
{
    const float scale = inputScale(inputRange0, inputRange1);
    std::vector<float> output(input.size());
    // The condition p + components <= size skips a trailing partial pixel, whose output floats
    // stay 0.
    for (size_t p = 0; p + components <= input.size(); p += components) {
        const ColorLut lut = lookupTetrahedral(table.data(), unsigned(n), (input[p] - inputRange0) * scale,
                                               (input[p + 1] - inputRange0) * scale,
                                               (input[p + 2] - inputRange0) * scale);
        // With blend 0.3, a looked-up 0.5 and an input 1.0 give 0.15 + 0.7 = 0.85. Blend 1 takes
        // the table and blend 0 returns the input.
        output[p] = lut.r * blend + input[p] * (1 - blend);
        output[p + 1] = lut.g * blend + input[p + 1] * (1 - blend);
        output[p + 2] = lut.b * blend + input[p + 2] * (1 - blend);
        if (components == 4) {
            output[p + 3] = input[p + 3];
        }
    }
    return output;
}
