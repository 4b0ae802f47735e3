/*
 * Checks the two per-pixel LUT lookups, applyLutCPU and applyLutCPUTrilinear, along with their
 * index, clamp and colour helpers. Small wrappers push one float pixel through one lookup, and
 * expectNear compares the result channel by channel within a tolerance. Tables come from the
 * shared test tables (identity, affine, bumpy). Results are compared against the reference
 * interpolators, exact node values or the input itself. Later cases pin down edge behaviour:
 * clamping above one, extrapolation below zero, one-node tables, NaN, input-range mapping, 8-bit
 * rounding, and how alpha and component counts are written.
 */
#include "lut/LutInterpolation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "tests/lut/LutTestTables.h"

namespace {

// NaN serves both as a clamp input and as a pixel channel. Any comparison with it is false, so the
// tests check it with isnan or through the node values it must produce.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// One float pixel through both lookups.
Rgb tetra(const std::vector<float>& table, int n, float r, float g, float b, float in0 = 0.0f, float in1 = 1.0f,
          bool mapRange = false)
{
    const float src[3] = {r, g, b};
    float dst[3] = {};
    // After the table come the input range in0..in1, the flag that turns range mapping on, the
    // edge length narrowed to unsigned char, a pixel count of 1 and 3 components per pixel. dst
    // starts zeroed, so an unwritten channel would show as 0.
    applyLutCPU(src, dst, table.data(), in0, in1, mapRange, static_cast<unsigned char>(n), 1, 3);
    return {dst[0], dst[1], dst[2]};
}

Rgb trilinear(const std::vector<float>& table, int n, float r, float g, float b)
{
    const float src[3] = {r, g, b};
    float dst[3] = {};
    // The range is fixed at 0..1 with mapping off. RangeMapping calls the trilinear lookup
    // directly to vary them.
    applyLutCPUTrilinear(src, dst, table.data(), 0.0f, 1.0f, false, static_cast<unsigned char>(n), 1, 3);
    return {dst[0], dst[1], dst[2]};
}

// Each channel is compared separately, so a failure names the lookup and the channel.
void expectNear(const Rgb& actual, const Rgb& expected, double tolerance, const char* what)
{
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(actual[c], expected[c], tolerance) << what << " channel " << c;
}

TEST(LutHelpers, ClampAndIndex)
{
    // clamp takes the value, then the upper bound, then the lower bound. NaN yields the upper
    // bound, which is why a NaN channel later lands on the top cell.
    EXPECT_EQ(clamp(0.5f, 1.0f, 0.0f), 0.5f);
    EXPECT_EQ(clamp(-2.0f, 1.0f, 0.0f), 0.0f);
    EXPECT_EQ(clamp(3.0f, 1.0f, 0.0f), 1.0f);
    EXPECT_EQ(clamp(kNaN, 1.0f, 0.0f), 1.0f);
    // getIndex gives a float offset with 4 floats per entry and the first index weighted by n².
    // For example (33,1,0,0) gives 4·1089 = 4356, and (33,0,1,2) gives 4·(33+2) = 140.
    EXPECT_EQ(getIndex(33, 1, 0, 0), 4356u);
    EXPECT_EQ(getIndex(33, 0, 1, 2), 140u);

    std::vector<float> table = identityTable(3);
    // In identityTable(3) the first index selects blue and the third selects red, so indices
    // (2,1,0) read blue 1.0, green 0.5 and red 0.0.
    const ColorLut c = getIndexedColor(3, table.data(), 2, 1, 0);
    EXPECT_EQ(c.r, 0.0f);
    EXPECT_EQ(c.g, 0.5f);
    EXPECT_EQ(c.b, 1.0f);
}

TEST(LutHelpers, ColorArithmetic)
{
    ColorLut a(1.0f, 2.0f, 3.0f);
    const ColorLut sum = a + ColorLut(0.5f, 0.5f, 0.5f);
    const ColorLut diff = a - ColorLut(1.0f, 1.0f, 1.0f);
    const ColorLut scaled = a * 2.0f;
    EXPECT_EQ(sum.b, 3.5f);
    EXPECT_EQ(diff.g, 1.0f);
    EXPECT_EQ(scaled.r, 2.0f);
    // Compound *= returns the updated value, checked both on a and on the copy it returned.
    const ColorLut returned = (a *= 3.0f);
    EXPECT_EQ(a.b, 9.0f);
    EXPECT_EQ(returned.b, 9.0f);
    // Default construction gives black, 0 in every channel.
    ColorLut b;
    EXPECT_EQ(b.r, 0.0f);
    EXPECT_EQ((b = a).g, 6.0f);
}

TEST(LutLookups, IdentityFloatReturnsTheInput)
{
    // The inputs include 0 and 1, so both outer nodes and points inside cells are checked for each
    // edge length.
    for (int n : {2, 17, 33}) {
        std::vector<float> table = identityTable(n);
        for (float r : {0.0f, 0.1f, 0.37f, 0.5f, 0.999f, 1.0f})
            for (float g : {0.0f, 0.25f, 0.61f, 1.0f})
                for (float b : {0.0f, 0.05f, 0.73f, 1.0f}) {
                    expectNear(tetra(table, n, r, g, b), {r, g, b}, 2e-6, "tetrahedral");
                    expectNear(trilinear(table, n, r, g, b), {r, g, b}, 2e-6, "trilinear");
                }
    }
}

TEST(LutLookups, Identity8BitReturnsEveryByte)
{
    for (int n : {2, 17, 33, 65}) {
        std::vector<float> table = identityTable(n);
        // dst is filled with 7, so any byte the lookup skipped would fail. The channels are v,
        // 255−v and 7v mod 256; since 7 is odd, each channel runs through all 256 values in a
        // different order.
        std::vector<unsigned char> src(256 * 4), dst(256 * 4, 7);
        for (int v = 0; v < 256; ++v) {
            src[4 * v + 0] = static_cast<unsigned char>(v);
            src[4 * v + 1] = static_cast<unsigned char>(255 - v);
            src[4 * v + 2] = static_cast<unsigned char>((v * 7) % 256);
            // Source alpha 9 must not survive, because both lookups write opaque alpha.
            src[4 * v + 3] = 9;
        }
        applyLutCPU(src.data(), dst.data(), table.data(), 0.0f, 1.0f, false, static_cast<unsigned char>(n), 256, 4);
        std::vector<float> thumb(256 * 4);
        // The same byte source goes through the trilinear lookup into a float destination, which
        // must receive byte/255.
        applyLutCPUTrilinear(src.data(), thumb.data(), table.data(), 0.0f, 1.0f, false,
                             static_cast<unsigned char>(n), 256, 4);
        for (int i = 0; i < 256 * 4; ++i) {
            if (i % 4 == 3) {
                EXPECT_EQ(dst[i], 255) << "alpha becomes opaque";
                EXPECT_EQ(thumb[i], 1.0f);
            } else {
                EXPECT_EQ(dst[i], src[i]) << "n " << n << " at " << i;
                EXPECT_NEAR(thumb[i], src[i] / 255.0f, 2e-6) << "n " << n << " at " << i;
            }
        }
    }
}

// Inputs chosen so that each of the six orders of the blue, green and red fractions occurs,
// plus ties; the nodes of the bumpy table make each tetrahedron give a different value.
TEST(LutLookups, EveryTetrahedronAndTieMatchesTheReference)
{
    // n = 5 gives a cell width of 0.25. base is the corner of red cell 1, green cell 2 and blue
    // cell 0, so fractions (0.1, 0.4, 0.8) give r = 0.275, g = 0.6, b = 0.2.
    const int n = 5;
    std::vector<float> table = makeTable(n, bumpy);
    const double cell = 1.0 / (n - 1);
    const double base[3] = {1 * cell, 2 * cell, 0 * cell};
    // The last row, all zeros, puts the pixel exactly on a node.
    const double orders[][3] = {
        // fractions of red, green, blue
        {0.1, 0.4, 0.8}, {0.4, 0.1, 0.8}, {0.8, 0.1, 0.4}, {0.1, 0.8, 0.4}, {0.4, 0.8, 0.1}, {0.8, 0.4, 0.1},
        {0.5, 0.5, 0.5}, {0.2, 0.5, 0.5}, {0.3, 0.3, 0.6}, {0.6, 0.2, 0.6}, {0.5, 0.25, 0.5}, {0.0, 0.0, 0.0},
    };
    for (const auto& f : orders) {
        const float r = float(base[0] + f[0] * cell), g = float(base[1] + f[1] * cell), b = float(base[2] + f[2] * cell);
        expectNear(tetra(table, n, r, g, b), referenceTetrahedral(table, n, r, g, b), 2e-6, "tetrahedral");
        expectNear(trilinear(table, n, r, g, b), referenceTrilinear(table, n, r, g, b), 2e-6, "trilinear");
    }
}

TEST(LutLookups, RandomInputsMatchTheReference)
{
    const int n = 9;
    std::vector<float> table = makeTable(n, bumpy);
    // A fixed seed makes the 2000 inputs repeat on every run. The linear congruential step wraps
    // mod 2³², and its top 24 bits over 2²⁴ give a float in [0, 1) that float represents exactly.
    unsigned seed = 12345;
    auto next = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1 << 24);
    };
    for (int i = 0; i < 2000; ++i) {
        const float r = next(), g = next(), b = next();
        expectNear(tetra(table, n, r, g, b), referenceTetrahedral(table, n, r, g, b), 3e-6, "tetrahedral");
        expectNear(trilinear(table, n, r, g, b), referenceTrilinear(table, n, r, g, b), 3e-6, "trilinear");
    }
}

TEST(LutLookups, TopAndBottomOfTheCube)
{
    const int n = 4;
    std::vector<float> table = makeTable(n, bumpy);
    // Corners of the unit cube must give the node values within 1e-6. This includes 1.0, where no
    // cell lies above the last node.
    expectNear(tetra(table, n, 1.0f, 1.0f, 1.0f), bumpy(1, 1, 1), 1e-6, "top node");
    expectNear(tetra(table, n, 0.0f, 0.0f, 0.0f), bumpy(0, 0, 0), 1e-6, "first node");
    expectNear(trilinear(table, n, 1.0f, 0.0f, 1.0f), bumpy(1, 0, 1), 1e-6, "corner");
}

TEST(LutLookups, AboveOneClampsAndBelowZeroExtrapolates)
{
    const int n = 33;
    std::vector<float> table = affineTable(n);
    // Red 1.7 must give the same output, bit for bit, as red 1.0, so values above one are clamped
    // rather than extrapolated.
    const Rgb atOne = tetra(table, n, 1.0f, 0.3f, 0.6f);
    const Rgb above = tetra(table, n, 1.7f, 0.3f, 0.6f);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(above[c], atOne[c]);
    // The trilinear lookup likewise treats green 1.7 as 1.0.
    expectNear(trilinear(table, n, 0.2f, 1.7f, 0.6f), affine(0.2, 1.0, 0.6), 2e-6, "trilinear above one");

    // -0.25 on red: cell 0, fraction -8; an affine table extends along the line exactly.
    expectNear(tetra(table, n, -0.25f, 0.3f, 0.6f), affine(-0.25, 0.3, 0.6), 2e-5, "tetrahedral below zero");
    // With n = 33 the cell width is 1/32, so −0.25 lies 8 cells below node 0. An affine table
    // makes that extrapolated line land on affine(...), and the tolerance is wider for the larger
    // reach.
    expectNear(trilinear(table, n, 0.5f, -0.25f, 0.6f), affine(0.5, -0.25, 0.6), 2e-5, "trilinear below zero");
    // The same negative input must also agree with the reference tetrahedral result.
    expectNear(tetra(table, n, -0.25f, 0.3f, 0.6f), referenceTetrahedral(table, n, -0.25, 0.3, 0.6), 2e-5,
               "reference below zero");
}

TEST(LutLookups, SingleNodeTable)
{
    // A table with n = 1 is a single RGBA entry with alpha 1.0.
    const std::vector<float> table = {0.25f, 0.5f, 0.75f, 1.0f};
    for (float v : {0.0f, 0.4f, 1.0f, 2.0f}) {
        // The tolerance is 0: with one node, every input must return that node unchanged. This
        // includes 2.0, and for trilinear, channels that differ.
        expectNear(tetra(table, 1, v, v, v), {0.25, 0.5, 0.75}, 0, "tetrahedral");
        expectNear(trilinear(table, 1, v, 1 - v, v), {0.25, 0.5, 0.75}, 0, "trilinear");
    }
}

TEST(LutLookups, NaNTakesTheFirstNodeOfItsCellOrStaysNaN)
{
    const int n = 5;
    std::vector<float> table = makeTable(n, bumpy);
    // NaN red clamps to the top red cell; green 0.3 is in cell 1, blue 0.6 in cell 2.
    const Rgb expected = bumpy(1.0, 0.25, 0.5);
    // The result is the node at the start of those cells; the green and blue fractions (0.2 and
    // 0.4) are not applied.
    expectNear(tetra(table, n, kNaN, 0.3f, 0.6f), expected, 1e-6, "tetrahedral");
    const Rgb all = tetra(table, n, kNaN, kNaN, kNaN);
    // With every channel NaN, each clamps to 1.0, giving the top node.
    expectNear(all, bumpy(1, 1, 1), 1e-6, "all NaN");
    // With a NaN channel, the trilinear lookup gives NaN in all three outputs.
    const Rgb tri = trilinear(table, n, 0.3f, kNaN, 0.6f);
    for (double v : tri)
        EXPECT_TRUE(std::isnan(v));
}

TEST(LutLookups, RangeMapping)
{
    struct Case {
        float in0, in1, input, mapped;
    };
    // For example, range 0..2 takes 1.0 to 0.5, 0.1..0.9 takes 0.5 to 0.5 and 0.2..1.2 takes 0.7
    // to 0.5, as (input − in0)/(in1 − in0) gives. A zero-width range gives 0.
    const Case cases[] = {
        {0.1f, 0.9f, 0.1f, 0.0f}, {0.1f, 0.9f, 0.5f, 0.5f},    {0.1f, 0.9f, 0.9f, 1.0f},
        {0.0f, 2.0f, 1.0f, 0.5f}, {0.5f, 0.505f, 0.6f, 0.0005f}, {0.5f, 0.5f, 0.8f, 0.0f},
        {0.2f, 1.2f, 0.7f, 0.5f},
    };
    const int n = 33;
    std::vector<float> table = identityTable(n);
    for (const Case& c : cases) {
        const Rgb out = tetra(table, n, c.input, c.input, c.input, c.in0, c.in1, true);
        for (double v : out)
            EXPECT_NEAR(v, c.mapped, 2e-6) << c.in0 << ".." << c.in1 << " of " << c.input;
        const float src[4] = {c.input, c.input, c.input, 0.0f};
        float dst[4] = {};
        // With four components the lookup writes alpha 1.0 even when range mapping is on. Only
        // green is checked, since the input is grey and the table is the identity.
        applyLutCPUTrilinear(src, dst, table.data(), c.in0, c.in1, true, n, 1, 4);
        EXPECT_NEAR(dst[1], c.mapped, 2e-6);
        EXPECT_EQ(dst[3], 1.0f);
    }
    // Without the flag the range is not applied.
    EXPECT_NEAR(tetra(table, n, 0.7f, 0.7f, 0.7f, 0.2f, 1.2f, false)[0], 0.7, 2e-6);
}

TEST(LutLookups, EightBitOutputRoundsAndLimits)
{
    struct Case {
        float node;
        unsigned char byte;
    };
    // The output byte is node·255 rounded and limited to 0..255. For example 0.998 → 254.49 → 254,
    // 0.999 → 254.745 → 255, 0.5 → 127.5 → 128, 2.5/255 → 2.5 → 3, and NaN → 0.
    const Case cases[] = {{0.998f, 254}, {0.999f, 255}, {1.2f, 255}, {-0.1f, 0}, {0.5f, 128}, {kNaN, 0},
                          {0.0f, 0},     {1.0f, 255},   {2.5f / 255.0f, 3}};
    for (const Case& c : cases) {
        // A one-node table maps every input byte (10, 200, 255) to the same node, so each output
        // byte shows only the float-to-byte conversion.
        const std::vector<float> table = {c.node, c.node, c.node, 1.0f};
        const unsigned char src[3] = {10, 200, 255};
        unsigned char dst[3] = {};
        applyLutCPU(src, dst, table.data(), 0.0f, 1.0f, false, 1, 1, 3);
        for (unsigned char v : dst)
            EXPECT_EQ(int(v), int(c.byte)) << c.node;
    }
}

TEST(LutLookups, ComponentCountsAndAlpha)
{
    std::vector<float> table = identityTable(3);
    // These are two RGBA pixels whose source alphas, 0.3 and 0.0, must both become 1.0.
    const float src4[8] = {0.2f, 0.4f, 0.6f, 0.3f, 0.1f, 0.9f, 0.5f, 0.0f};
    float dst4[8];
    applyLutCPU(src4, dst4, table.data(), 0.0f, 1.0f, false, 3, 2, 4);
    EXPECT_EQ(dst4[3], 1.0f);
    EXPECT_EQ(dst4[7], 1.0f);
    EXPECT_NEAR(dst4[5], 0.9f, 1e-6);

    // Three components: exactly 3·count values written, nothing after them.
    const float src3[6] = {0.2f, 0.4f, 0.6f, 0.1f, 0.9f, 0.5f};
    // dst3 holds 8 floats set to −5 for 6 outputs, so indices 6 and 7 show that nothing is written
    // beyond 3·count.
    std::vector<float> dst3(8, -5.0f);
    applyLutCPUTrilinear(src3, dst3.data(), table.data(), 0.0f, 1.0f, false, 3, 2, 3);
    EXPECT_NEAR(dst3[4], 0.9f, 1e-6);
    EXPECT_EQ(dst3[6], -5.0f);
    EXPECT_EQ(dst3[7], -5.0f);
    std::vector<float> tetra3(8, -5.0f);
    applyLutCPU(src3, tetra3.data(), table.data(), 0.0f, 1.0f, false, 3, 2, 3);
    EXPECT_NEAR(tetra3[5], 0.5f, 1e-6);
    EXPECT_EQ(tetra3[6], -5.0f);
}

}  // namespace
