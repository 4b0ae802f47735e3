// Renders with no OpenCL platform in the process: the CPU interpolation takes every LUT frame.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/effect/EffectHarness.h"
#include "tests/render/TestLuts.h"

using namespace testhost;
using namespace harness;

namespace {

// Adds EffectTest's createInstance, plugin and renderCopy to the gtest fixture.
class RenderWithoutOpenCL : public ::testing::Test, public EffectTest {};

TEST_F(RenderWithoutOpenCL, CpuInterpolationGivesTheSameResult)
{
    const Lut lut = makeLut(twistedTable(33), 33);
    // A blend of 1 applies the LUT alone, and 0.6 also checks the mix with the source, for each
    // render format.
    for (const float blend : {1.0f, 0.6f}) {
        for (const Format& f : renderFormats()) {
            SCOPED_TRACE(describe(f) + " blend " + std::to_string(blend));
            auto instance = createInstance();
            plugin(*instance).makeLutCurrent(lut);
            instance->param("lutblend").setDouble(blend);
            // The bounds start off the origin, at x 3 and y -2, so the render must follow the
            // image's own coordinates.
            auto source = std::make_shared<TestImage>(f.depth, f.components, OfxRectI{3, -2, 40, 21}, 4);
            // Values spread unevenly over the range and can be negative: at x 3, y -2, c 0 the sum
            // is 51 - 58 = -7, and -7 % 101 is -7 in C++, giving -0.07.
            source->fill([](int x, int y, int c) { return float((x * 17 + y * 29 + c * 53) % 101) / 100.0f; });
            const auto output = renderCopy(*instance, source);
            // With no platform, the device name reports the CPU path by depth.
            EXPECT_EQ(instance->param("devicename").getString(), f.depth == Depth::Byte ? "CPU 8bit" : "CPU 32bit");
            std::string why;
            EXPECT_TRUE(output->samePixels(expectedThroughLut(*source, lut, blend), &why, roundingTolerance(f.depth)))
                << why;
            EXPECT_TRUE(output->paddingIntact());
        }
    }
}

}  // namespace

// The variable is set before any test runs, so it holds for every instance that this process
// creates.
int main(int argc, char** argv)
{
    // An empty vendor folder: the OpenCL loader finds no platform (-1001).
    setenv("OCL_ICD_VENDORS", "/nonexistent-huemill-icd-folder", 1);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
