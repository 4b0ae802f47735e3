// LUT files written by another tool read to the nodes of the transform it baked.
#include "lut/Lut.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

namespace {

// The baked CDL (slope, offset, saturation 1.3 with Rec. 709 weights) at grid node (r, g, b).
std::array<double, 3> bakedNode(int n, int r, int g, int b)
{
    const double x[3] = {r / double(n - 1) * 1.2 + 0.02, g / double(n - 1) * 0.9 - 0.05,
                         b / double(n - 1) * 0.8 + 0.1};
    const double luma = 0.2126 * x[0] + 0.7152 * x[1] + 0.0722 * x[2];
    return {luma + 1.3 * (x[0] - luma), luma + 1.3 * (x[1] - luma), luma + 1.3 * (x[2] - luma)};
}

void expectBakedNodes(const Lut& lut, bool clamped, double tolerance)
{
    const int n = 9;
    ASSERT_EQ(lut.getDimSize(), n);
    EXPECT_EQ(lut.getInputRange0(), 0.0f);
    EXPECT_EQ(lut.getInputRange1(), 1.0f);
    for (int b = 0; b < n; ++b)
        for (int g = 0; g < n; ++g)
            for (int r = 0; r < n; ++r) {
                const float* entry = lut.getData() + 4 * (r + g * n + b * n * n);
                const std::array<double, 3> expected = bakedNode(n, r, g, b);
                for (int c = 0; c < 3; ++c) {
                    const double want = clamped ? std::clamp(expected[c], 0.0, 1.0) : expected[c];
                    ASSERT_NEAR(entry[c], want, tolerance) << "node " << r << "," << g << "," << b << " channel " << c;
                }
                ASSERT_EQ(entry[3], 1.0f);
            }
}

TEST(LutThirdPartyFiles, OcioBakedCubeAndThreeDL)
{
    std::string blob = "kept";
    // Six decimals in the file.
    expectBakedNodes(Lut::loadFromFileCUBE(HUEMILL_LUT_TEST_FILES "/ociobakelut-affine.cube", blob, true), false,
                     1e-6);
    // 12-bit codes: half a code.
    expectBakedNodes(Lut::loadFromFile3DL(HUEMILL_LUT_TEST_FILES "/ociobakelut-affine.3dl", blob, false), true,
                     0.5 / 4095 + 1e-7);
    EXPECT_EQ(blob, "");
}

}  // namespace
