/*
 * Builds the frame a LUT back-end should produce by running every pixel through the CPU
 * tetrahedral lookup. It then blends the lookup with the input's red, green and blue by blend and
 * copies the fourth component unchanged.
 */
#include "tests/gpu/ExpectedLut.h"

#include "lut/LutInterpolation.h"

float inputScale(float inputRange0, float inputRange1)
{
    return lutInputScale(inputRange0, inputRange1);
}

std::vector<float> expectedLutFrame(const std::vector<float>& input, int components, const std::vector<float>& table,
                                    int n, float blend, float inputRange0, float inputRange1)
{
    const float scale = inputScale(inputRange0, inputRange1);
    std::vector<float> output(input.size());
    // Inputs are shifted by inputRange0 and scaled before lookup. A trailing run shorter than one
    // pixel is left at zero.
    for (size_t p = 0; p + components <= input.size(); p += components) {
        const ColorLut lut = lookupTetrahedral(table.data(), unsigned(n), (input[p] - inputRange0) * scale,
                                               (input[p + 1] - inputRange0) * scale,
                                               (input[p + 2] - inputRange0) * scale);
        output[p] = lut.r * blend + input[p] * (1 - blend);
        output[p + 1] = lut.g * blend + input[p + 1] * (1 - blend);
        output[p + 2] = lut.b * blend + input[p + 2] * (1 - blend);
        if (components == 4) {
            output[p + 3] = input[p + 3];
        }
    }
    return output;
}
