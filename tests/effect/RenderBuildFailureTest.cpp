// Renders while the OpenCL program of the CPU path cannot be built: every such render shows
// the build alert and writes nothing.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/effect/EffectHarness.h"
#include "tests/render/TestLuts.h"
#include "tests/testutil/ScriptedProgram.h"

using namespace testhost;
using namespace harness;

namespace {

class RenderBuildFailure : public ::testing::Test, public EffectTest {};

TEST_F(RenderBuildFailure, EveryRenderAlertsAndWritesNothing)
{
    // The alert goes to the scripted dialog program, which needs no real display.
    ScopedEnv display("DISPLAY", ":huemill-test");
    ScriptedProgram zenity("zenity");
    auto instance = createInstance();
    plugin(*instance).makeLutCurrent(makeLut(twistedTable(9), 9));
    auto source = std::make_shared<TestImage>(TestImage::gradient(Depth::Float, Components::RGBA, {0, 0, 16, 8}));
    instance->clip(kOfxImageEffectSimpleSourceClipName).setImage(source);
    auto output = std::make_shared<TestImage>(Depth::Float, Components::RGBA, source->bounds());
    output->fill([](int, int, int) { return 0.125f; });
    instance->clip(kOfxImageEffectOutputClipName).setImage(output);

    for (int render = 1; render <= 2; ++render) {
        SCOPED_TRACE(render);
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(instance->render(), kOfxStatOK);
        const std::string printed = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(printed.rfind("-11 Error building: ", 0), 0u) << printed;
        ASSERT_TRUE(zenity.waitForCalls(size_t(render)));
        const std::vector<std::string> alert = zenity.calls().back();
        bool titled = false;
        for (const std::string& argument : alert)
            titled = titled || argument.find("Error building 3DLUT shader") != std::string::npos;
        EXPECT_TRUE(titled);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 16; ++x)
                for (int k = 0; k < 4; ++k)
                    ASSERT_EQ(output->get(x, y, k), 0.125f);
        EXPECT_EQ(instance->param("devicename").getString(), "OK");
    }
}

}  // namespace

int main(int argc, char** argv)
{
    // Every program this process builds on PoCL fails, with a real build log; nothing cached
    // from another run may stand in for the build.
    setenv("POCL_EXTRA_BUILD_FLAGS", "-DHUEMILL_BUILD=1 -DHUEMILL_BUILD=2 -Werror", 1);
    setenv("POCL_KERNEL_CACHE", "0", 1);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
