/*
 * Builds float tables of N³ RGBA entries by sampling a colour function on the [0, 1] grid, and
 * interpolates them in double precision to give values the lookups are compared against. Entries
 * run red fastest, then green, then blue, with alpha 1, and node reads that same layout. Both
 * interpolations start from cellOf, which clamps the input to choose the cell but keeps the
 * fraction unclamped: below 0 the first cell is extrapolated, while at 1 and above the low and
 * high nodes are both the last node.
 */
#include "tests/lut/LutTestTables.h"

#include <algorithm>
#include <cmath>

std::vector<float> makeTable(int n, const std::function<Rgb(double, double, double)>& f)
{
    std::vector<float> table(std::size_t(n) * n * n * 4);
    // A single node sits at 0; step 0 avoids dividing by zero.
    const double step = n > 1 ? 1.0 / (n - 1) : 0.0;
    for (int b = 0; b < n; ++b)
        for (int g = 0; g < n; ++g)
            for (int r = 0; r < n; ++r) {
                const Rgb v = f(r * step, g * step, b * step);
                // E.g. n 3 at (r, g, b) = (1, 2, 0): 4 * (0 + 6 + 1) = 28.
                float* e = &table[4 * (std::size_t(b) * n * n + g * n + r)];
                e[0] = float(v[0]);
                e[1] = float(v[1]);
                e[2] = float(v[2]);
                e[3] = 1.0f;
            }
    return table;
}

std::vector<float> identityTable(int n)
{
    return makeTable(n, [](double r, double g, double b) { return Rgb{r, g, b}; });
}

Rgb affine(double r, double g, double b)
{
    return {0.5 * r + 0.25 * g + 0.125 * b + 0.0625, 0.75 * g - 0.25 * r + 0.125, 0.5 * b + 0.5 * g - 0.125 * r};
}

std::vector<float> affineTable(int n)
{
    return makeTable(n, affine);
}

Rgb bumpy(double r, double g, double b)
{
    return {r * g + 0.3 * b * b, std::sin(3 * r + b) * 0.5 + g * b, r * r * g + 0.2 * b - 0.1 * g};
}

Fractions cellOf(int n, double r, double g, double b)
{
    Fractions c{};
    const double in[3] = {r, g, b};
    for (int a = 0; a < 3; ++a) {
        const double clamped = std::min(1.0, std::max(0.0, in[a]));
        // E.g. n 5 and r 0.6: 0.6 * 4 = 2.4, so lo is 2, hi 3 and f is about 0.4.
        c.lo[a] = int(std::floor(clamped * (n - 1)));
        c.hi[a] = std::min(c.lo[a] + 1, n - 1);
        c.f[a] = in[a] * (n - 1) - c.lo[a];
    }
    return c;
}

namespace {

Rgb node(const std::vector<float>& table, int n, const int at[3])
{
    const float* e = &table[4 * (std::size_t(at[2]) * n * n + at[1] * n + at[0])];
    return {e[0], e[1], e[2]};
}

}  // namespace

Rgb referenceTetrahedral(const std::vector<float>& table, int n, double r, double g, double b)
{
    const Fractions c = cellOf(n, r, g, b);
    int order[3] = {0, 1, 2};
    // stable_sort keeps tied fractions in red, green, blue order, so ties walk the edges in a
    // fixed order.
    std::stable_sort(order, order + 3, [&](int x, int y) { return c.f[x] > c.f[y]; });
    int at[3] = {c.lo[0], c.lo[1], c.lo[2]};
    Rgb previous = node(table, n, at);
    Rgb out = previous;
    for (int k = 0; k < 3; ++k) {
        const int axis = order[k];
        // Each step moves one more axis to its high node and adds that edge's difference, weighted
        // by the fraction.
        at[axis] = c.hi[axis];
        const Rgb next = node(table, n, at);
        for (int ch = 0; ch < 3; ++ch)
            out[ch] += c.f[axis] * (next[ch] - previous[ch]);
        previous = next;
    }
    return out;
}

Rgb referenceTrilinear(const std::vector<float>& table, int n, double r, double g, double b)
{
    const Fractions c = cellOf(n, r, g, b);
    Rgb out{0, 0, 0};
    for (int corner = 0; corner < 8; ++corner) {
        int at[3];
        double w = 1.0;
        for (int a = 0; a < 3; ++a) {
            // Bit 0 of corner picks red, bit 1 green and bit 2 blue; the weight multiplies f or 1
            // - f for each axis.
            const bool high = corner & (1 << a);
            at[a] = high ? c.hi[a] : c.lo[a];
            w *= high ? c.f[a] : 1.0 - c.f[a];
        }
        const Rgb v = node(table, n, at);
        for (int ch = 0; ch < 3; ++ch)
            out[ch] += w * v[ch];
    }
    return out;
}
