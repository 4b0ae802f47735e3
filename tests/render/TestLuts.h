/*
 * Builds RGBA float tables of n * n * n entries. The red index runs fastest, then green, then
 * blue, and every entry has alpha 1.
 */
#pragma once
// Small LUT tables for tests.

#include <cmath>
#include <vector>

// A smooth, clearly non-identity table of edge n: entry (r, g, b) → a colour twist.
inline std::vector<float> twistedTable(int n)
{
    std::vector<float> table(std::size_t(n) * n * n * 4);
    // top avoids dividing by zero when n is 1.
    const float top = n > 1 ? float(n - 1) : 1.0f;
    for (int b = 0; b < n; ++b)
        for (int g = 0; g < n; ++g)
            for (int r = 0; r < n; ++r) {
                float* e = &table[(std::size_t(b) * n * n + std::size_t(g) * n + r) * 4];
                const float fr = r / top, fg = g / top, fb = b / top;
                // Each output channel depends on different inputs, so swapped axes would show: red
                // follows green, green follows blue and red, and blue follows red.
                e[0] = 0.1f + 0.8f * fg * fg;
                e[1] = 0.5f + 0.4f * std::sin(3.0f * fb + fr);
                e[2] = 0.9f * std::sqrt(fr);
                e[3] = 1.0f;
            }
    return table;
}

inline std::vector<float> identityTable(int n)
{
    std::vector<float> table(std::size_t(n) * n * n * 4);
    for (int b = 0; b < n; ++b)
        for (int g = 0; g < n; ++g)
            for (int r = 0; r < n; ++r) {
                float* e = &table[(std::size_t(b) * n * n + std::size_t(g) * n + r) * 4];
                e[0] = r / float(n - 1);
                e[1] = g / float(n - 1);
                e[2] = b / float(n - 1);
                e[3] = 1.0f;
            }
    return table;
}

// Every entry inverts its input.
inline std::vector<float> invertedTable(int n)
{
    std::vector<float> table = identityTable(n);
    for (std::size_t i = 0; i < table.size(); ++i)
        if (i % 4 != 3)
            table[i] = 1.0f - table[i];
    return table;
}
