/*
 * Supplies the pseudo-random float frames and the curved n³ LUT tables that the GPU tests render
 * and compare. makeFrame derives every value from its seed alone, so a frame can be rebuilt
 * exactly from the seed in a failure trace.
 */
#include "tests/gpu/TestFrames.h"

#include <cmath>

std::vector<float> makeFrame(int width, int height, int components, unsigned seed, float low, float high)
{
    std::vector<float> frame(size_t(width) * height * components);
    unsigned state = seed * 2654435761u + 1;
    for (float& value : frame) {
        state = state * 1664525u + 1013904223u;
        // The 24 high bits over 2²⁴ give a value in [0, 1), stretched by 1.1 so that about a tenth
        // of the values lie above high.
        value = low + float(state >> 8) / float(1u << 24) * 1.1f * (high - low);
    }
    return frame;
}

std::vector<float> makeCurvedTable(int n)
{
    std::vector<float> table(size_t(n) * n * n * 4);
    const double step = n > 1 ? 1.0 / (n - 1) : 0.0;
    for (int b = 0; b < n; ++b) {
        for (int g = 0; g < n; ++g) {
            for (int r = 0; r < n; ++r) {
                // Red varies fastest and each entry holds four floats. The alpha in entry[3] is
                // always 1.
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
