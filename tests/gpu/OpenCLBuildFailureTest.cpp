// The host-queue program cannot be built (every build of this process fails on
// PoCL): the render copies the source, reports the failure once, and later
// renders on that queue neither rebuild nor report again.
#include "render/OpenCLBackend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/gpu/PoclQueue.h"
#include "tests/gpu/TestFrames.h"
#include "tests/testutil/ScriptedProgram.h"

namespace {

std::string argumentAfter(const std::vector<std::string>& call, const std::string& prefix)
{
    for (const std::string& argument : call)
        if (argument.rfind(prefix, 0) == 0)
            return argument.substr(prefix.size());
    return "(none)";
}

TEST(OpenCLHostQueueBuildFailure, CopiesTheSourceReportsOnceAndNeverRetries)
{
    // The boxes go to the scripted dialog program, which needs no real display.
    ScopedEnv display("DISPLAY", ":huemill-test");
    ScriptedProgram zenity("zenity");
    PoclQueue cl;
    const std::vector<float> table = makeCurvedTable(5);

    for (int render = 1; render <= 2; ++render) {
        SCOPED_TRACE(render);
        const std::vector<float> input = makeFrame(12, 5, 4, unsigned(render));
        cl_mem source = cl.upload(input);
        cl_mem destination = cl.upload(std::vector<float>(input.size(), -7.0f));
        testing::internal::CaptureStderr();
        RunOpenCLKernel(cl.queue, 12, 5, reinterpret_cast<const float*>(source), reinterpret_cast<float*>(destination),
                        table.data(), 5, 1.0f, 0.0f, 1.0f, 4, nullptr);
        const std::string reported = testing::internal::GetCapturedStderr();
        cl.finish();
        EXPECT_EQ(cl.download(destination, input.size()), input);
        clReleaseMemObject(source);
        clReleaseMemObject(destination);

        if (render == 1) {
            EXPECT_NE(reported.find("Unable to build program [-11]\n"), std::string::npos) << reported;
            EXPECT_NE(reported.find("Unable to create kernel [-45]\n"), std::string::npos) << reported;
            ASSERT_TRUE(zenity.waitForCalls(3));
            const auto calls = zenity.calls();
            ASSERT_EQ(calls.size(), 3u);
            EXPECT_EQ(argumentAfter(calls[0], "--title="), "error");
            EXPECT_EQ(argumentAfter(calls[0], "--text="), "CL_BUILD_PROGRAM_FAILUREUnable to build program");
            // The build log, which names what failed.
            EXPECT_EQ(argumentAfter(calls[1], "--title="), "Build Error");
            EXPECT_NE(argumentAfter(calls[1], "--text=").find("HUEMILL_BUILD"), std::string::npos);
            EXPECT_EQ(argumentAfter(calls[2], "--title="), "error");
            EXPECT_EQ(argumentAfter(calls[2], "--text="), "CL_INVALID_PROGRAM_EXECUTABLEUnable to create kernel");
        } else {
            EXPECT_EQ(reported, "");
            EXPECT_EQ(zenity.calls().size(), 3u);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Every program this process builds on PoCL fails, with a real build log; nothing cached
    // from another run may stand in for the build.
    setenv("POCL_EXTRA_BUILD_FLAGS", "-DHUEMILL_BUILD=1 -DHUEMILL_BUILD=2 -Werror", 1);
    setenv("POCL_KERNEL_CACHE", "0", 1);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
