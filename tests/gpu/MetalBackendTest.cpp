/*
 * Calls RunMetalKernel on plain host arrays, with lut size 0 and 5, and expects the destination,
 * filled with −7 beforehand, to come back exactly unchanged.
 */
#include "render/MetalBackend.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/gpu/TestFrames.h"

namespace {

TEST(MetalWithoutDevice, RenderLeavesTheDestinationAsItWas)
{
    for (int lutSize : {0, 5}) {
        SCOPED_TRACE(lutSize);
        const std::vector<float> input = makeFrame(9, 4, 4, 2);
        const std::vector<float> table = makeCurvedTable(5);
        std::vector<float> output(input.size(), -7.0f);
        RunMetalKernel(9, 4, input.data(), output.data(), table.data(), lutSize, 1.0f, 0.0f, 1.0f, 4);
        EXPECT_EQ(output, std::vector<float>(input.size(), -7.0f));
    }
}

} // namespace
