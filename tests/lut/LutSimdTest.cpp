// The vector lookups against the scalar reference, on every instruction set compiled in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <tuple>
#include <vector>

#include "lut/LutInterpolation.h"
#include "tests/lut/LutTestTables.h"
#include "tests/lut/SimdTargets.h"

namespace {

// NaN and infinite inputs are compared as well; closeEnough lets NaN match only NaN and an
// infinity only the same infinity.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// What the tests put after a run, to see that nothing is written there.
template <typename T>
T guard()
{
    // Bytes get 0xA5 and floats -12345; only a write past the end of the whole output can change
    // them.
    return sizeof(T) == 1 ? T(0xA5) : T(-12345);
}

unsigned nextRandom(unsigned& seed)
{
    // A linear congruential step modulo 2^32 through unsigned wrap-around; the shift keeps 24
    // bits, so dividing by 1 << 24 gives a value in [0, 1).
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
}

// Values on one axis: grid nodes and their neighbours on either side (cell edges), 0, 1, values
// out of range and not numbers, and values spread through the cells.
std::vector<float> axisValues(int n, unsigned& seed)
{
    std::vector<float> values = {0.0f, -0.0f, 1.0f,  -0.25f, 1.7f, 3.0f,  -1e30f, 1e30f,
                                 kInf, -kInf, kNaN, 1e-40f, 0.5f, 0.999f, 1e-7f};
    // With one node top is still 1, so nodes 0 and 1 are listed and the loop below ends.
    const int top = std::max(n - 1, 1);
    // The step of top / 8 visits about nine nodes: n 129 gives top 128, step 16, k 0, 16, ...,
    // 128; for n 5 the step is clamped to 1.
    for (int k = 0; k <= top; k += std::max(1, top / 8)) {
        const float node = float(k) / float(top);
        values.push_back(node);
        // One float step above and below a node lies on either side of a cell boundary, where
        // rounding decides which cell is taken.
        values.push_back(std::nextafter(node, 2.0f));
        values.push_back(std::nextafter(node, -1.0f));
    }
    for (int i = 0; i < 40; ++i)
        values.push_back(float(nextRandom(seed)) / float(1 << 24));
    return values;
}

// Pixels of four components: triples drawn from the axis values, plus one point inside a cell for
// each order of the three fractions, ties included, so every tetrahedron is taken.
std::vector<float> floatPixels(int n, unsigned seed)
{
    // seed is a copy here, advanced first by axisValues and then by the picks below, so each n
    // gives a fixed set of pixels.
    const std::vector<float> axis = axisValues(n, seed);
    std::vector<float> pixels;
    // Alpha is always 0.3; with step 3 inPieces drops it.
    auto add = [&](float r, float g, float b) { pixels.insert(pixels.end(), {r, g, b, 0.3f}); };
    for (int i = 0; i < 3000; ++i)
        add(axis[nextRandom(seed) % axis.size()], axis[nextRandom(seed) % axis.size()],
            axis[nextRandom(seed) % axis.size()]);
    // The width of one cell in input units: 0.25 for n 5, and 1 for n 1 or 2.
    const float cell = 1.0f / float(std::max(n - 1, 1));
    // Fractions (r, g, b) inside a cell: the first six rows are the six strict orders, the next
    // five tie two or three fractions, and the last is the cell's first corner.
    const float orders[][3] = {{0.1f, 0.4f, 0.8f}, {0.4f, 0.1f, 0.8f}, {0.8f, 0.1f, 0.4f}, {0.1f, 0.8f, 0.4f},
                               {0.4f, 0.8f, 0.1f}, {0.8f, 0.4f, 0.1f}, {0.5f, 0.5f, 0.5f}, {0.2f, 0.5f, 0.5f},
                               {0.3f, 0.3f, 0.6f}, {0.6f, 0.2f, 0.6f}, {0.5f, 0.25f, 0.5f}, {0.0f, 0.0f, 0.0f}};
    // For more than two nodes green moves up one cell, e.g. n 5 gives g = 0.25 * 1.4 = 0.35, so
    // the point lies off the cell's first plane.
    const float greenCell = n > 2 ? 1.0f : 0.0f;
    for (const auto& f : orders)
        add(std::min(1.0f, cell * f[0]), std::min(1.0f, cell * (greenCell + f[1])), std::min(1.0f, cell * f[2]));
    return pixels;
}

// A table whose neighbouring nodes differ a lot, beyond [0, 1] too, so that any difference in
// the cell, the fraction or the order of the sums shows.
std::vector<float> roughTable(int n)
{
    // A fixed seed gives the same table on every call.
    unsigned seed = 99;
    std::vector<float> table(std::size_t(n) * n * n * 4);
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = i % 4 == 3 ? 1.0f : float(nextRandom(seed)) / float(1 << 24) * 2.0f - 0.5f;
    return table;
}

bool closeEnough(float actual, float expected)
{
    if (std::isnan(expected))
        return std::isnan(actual);
    if (std::isinf(expected))
        return actual == expected;
    // The difference is taken in double. The tolerance is 1e-6 absolute below magnitude 1 and
    // relative above it: an expected 1000 allows 0.001.
    return std::fabs(double(actual) - double(expected)) <= 1e-6 * std::max(1.0, std::fabs(double(expected)));
}

// Splits the run into pieces of 1, 2, 3 ... pixels so that every remainder of the vector width
// is met, and guards the values after the run.
template <typename Src, typename Dst, class Call>
std::vector<Dst> inPieces(const std::vector<Src>& src, int step, const Call& call)
{
    const int count = int(src.size() / 4);
    // Repacks the four-component source to step components per pixel; with step 3 each alpha is
    // dropped and the RGB triples lie tightly packed.
    std::vector<Src> packed(std::size_t(count) * step);
    const Src* from = src.data();
    Src* to = packed.data();
    for (int i = 0; i < count; ++i, from += 4, to += step)
        std::copy(from, from + step, to);
    // Eight guard values after the whole output; they are checked once every piece has run.
    std::vector<Dst> dst(packed.size() + 8, guard<Dst>());
    int piece = 1;
    // Pieces are 1, 2, ..., 37 long and then start again at 1 (37 % 37 + 1 = 1), so every length
    // up to 37 comes up; the last piece is cut to what is left.
    for (int first = 0; first < count; first += piece, piece = piece % 37 + 1) {
        const int length = std::min(piece, count - first);
        call(packed.data() + std::size_t(first) * step, dst.data() + std::size_t(first) * step, length);
    }
    for (std::size_t i = packed.size(); i < dst.size(); ++i)
        EXPECT_EQ(dst[i], guard<Dst>()) << "written past the run";
    dst.resize(packed.size());
    return dst;
}

struct RangeCase {
    float in0, in1;
    bool map;
};
// The identity range without mapping, a narrowed range, a range only 0.005 wide that spreads small
// input steps across the whole table, and a range wider than [0, 1].
const RangeCase kRanges[] = {{0.0f, 1.0f, false}, {0.1f, 0.9f, true}, {0.5f, 0.505f, true}, {-0.2f, 2.0f, true}};

// What make gives for each edge length, made once for every instruction set.
template <class Make>
auto perEdge(std::initializer_list<int> edges, Make make)
{
    // Tables and pixels are built here, before onEveryInstructionSet, so each is made once rather
    // than once per instruction set.
    std::vector<decltype(make(1))> made;
    for (int n : edges)
        made.push_back(make(n));
    return made;
}

TEST(LutSimd, FloatLookupsMatchTheScalarReference)
{
    // Edge 1 is the single-node table and 2 the single-cell one; the pixels use n as their seed.
    const auto edges = perEdge({1, 2, 5, 33, 129}, [](int n) {
        return std::make_tuple(n, roughTable(n), floatPixels(n, unsigned(n)));
    });
    onEveryInstructionSet([&edges] {
        for (const auto& edge : edges) {
            const int n = std::get<0>(edge);
            const std::vector<float>& table = std::get<1>(edge);
            const std::vector<float>& src = std::get<2>(edge);
            for (int step : {3, 4})
                for (const RangeCase& range : kRanges) {
                    SCOPED_TRACE(::testing::Message() << "N " << n << " step " << step << " range " << range.in0
                                                      << ".." << range.in1);
                    const auto N = static_cast<unsigned char>(n);
                    const auto s = static_cast<unsigned char>(step);
                    // All four lookups get the same pieces, so each vector result is compared with
                    // the scalar one for the same pixel and the same call boundaries.
                    const auto simdTetra = inPieces<float, float>(src, step, [&](const float* in, float* out, int c) {
                        applyLutCPU(in, out, table.data(), range.in0, range.in1, range.map, N, c, s);
                    });
                    const auto refTetra = inPieces<float, float>(src, step, [&](const float* in, float* out, int c) {
                        applyLutCPUScalar(in, out, table.data(), range.in0, range.in1, range.map, N, c, s);
                    });
                    const auto simdTri = inPieces<float, float>(src, step, [&](const float* in, float* out, int c) {
                        applyLutCPUTrilinear(in, out, table.data(), range.in0, range.in1, range.map, N, c, s);
                    });
                    const auto refTri = inPieces<float, float>(src, step, [&](const float* in, float* out, int c) {
                        applyLutCPUTrilinearScalar(in, out, table.data(), range.in0, range.in1, range.map, N, c, s);
                    });
                    for (std::size_t i = 0; i < refTetra.size(); ++i) {
                        // Output index i / step is the pixel; times 4 it is that pixel's place in
                        // the four-component source.
                        ASSERT_PRED2(closeEnough, simdTetra[i], refTetra[i])
                            << "tetrahedral at " << i << " input " << src[i / step * 4] << " "
                            << src[i / step * 4 + 1] << " " << src[i / step * 4 + 2];
                        ASSERT_PRED2(closeEnough, simdTri[i], refTri[i]) << "trilinear at " << i;
                    }
                }
        }
    });
}

TEST(LutSimd, EightBitLookupsMatchTheScalarReference)
{
    // Beside the rough table, the smooth bumpy table from makeTable is run, on edges 1, 2, 17, 33
    // and 129.
    const auto edges = perEdge({1, 2, 17, 33, 129}, [](int n) {
        return std::make_tuple(n, roughTable(n), makeTable(n, bumpy));
    });
    onEveryInstructionSet([&edges] {
        for (const auto& edge : edges) {
            const int n = std::get<0>(edge);
            const std::vector<float>& table = std::get<1>(edge);
            const std::vector<float>& smooth = std::get<2>(edge);
            unsigned seed = 5;
            std::vector<unsigned char> src;
            // 256 pixels whose red runs through every byte, green backwards and blue by steps of 7
            // wrapping at 256; then 4096 random bytes add 1024 more pixels.
            for (int v = 0; v < 256; ++v)
                src.insert(src.end(), {static_cast<unsigned char>(v), static_cast<unsigned char>(255 - v),
                                       static_cast<unsigned char>(v * 7), 9});
            for (int i = 0; i < 4096; ++i)
                src.push_back(static_cast<unsigned char>(nextRandom(seed)));
            for (const std::vector<float>* t : {&table, &smooth})
                for (int step : {3, 4})
                    for (const RangeCase& range : kRanges) {
                        SCOPED_TRACE(::testing::Message() << "N " << n << " step " << step << " range "
                                                          << range.in0 << ".." << range.in1);
                        const auto N = static_cast<unsigned char>(n);
                        const auto s = static_cast<unsigned char>(step);
                        using Bytes = unsigned char;
                        const auto simd = inPieces<Bytes, Bytes>(src, step, [&](const Bytes* in, Bytes* out, int c) {
                            applyLutCPU(in, out, t->data(), range.in0, range.in1, range.map, N, c, s);
                        });
                        const auto ref = inPieces<Bytes, Bytes>(src, step, [&](const Bytes* in, Bytes* out, int c) {
                            applyLutCPUScalar(in, out, t->data(), range.in0, range.in1, range.map, N, c, s);
                        });
                        const auto simdTri = inPieces<Bytes, float>(src, step, [&](const Bytes* in, float* out, int c) {
                            applyLutCPUTrilinear(in, out, t->data(), range.in0, range.in1, range.map, N, c, s);
                        });
                        const auto refTri = inPieces<Bytes, float>(src, step, [&](const Bytes* in, float* out, int c) {
                            applyLutCPUTrilinearScalar(in, out, t->data(), range.in0, range.in1, range.map, N, c, s);
                        });
                        for (std::size_t i = 0; i < ref.size(); ++i) {
                            // A byte tetrahedral result may differ from the scalar one by one
                            // code; the float trilinear outputs must pass closeEnough.
                            ASSERT_LE(std::abs(int(simd[i]) - int(ref[i])), 1) << "tetrahedral at " << i;
                            ASSERT_PRED2(closeEnough, simdTri[i], refTri[i]) << "trilinear at " << i;
                        }
                    }
        }
    });
}

}  // namespace
