/*
 * Checks getErrorString against known OpenCL codes, including the gap from -20 to -29, codes just
 * past each defined range, the KHR codes and a positive code. It also checks that every core code
 * from 0 to -68 has a distinct name starting with "CL_". CheckErrorTest points DISPLAY at a test
 * value, clears WAYLAND_DISPLAY and replaces zenity, so CheckError's stderr line and dialog can
 * both be observed. The success case shows that code 0 produces neither.
 */
#include "render/OpenCLErrors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/testutil/ScriptedProgram.h"

namespace {

TEST(OpenCLErrors, NamesEveryCodeTheHeadersDefine)
{
    // The table holds the edges of each named range, -68 and -1005, and the first unnamed code
    // past them, -69 and -1006, so an off-by-one in either range fails.
    const struct
    {
        int code;
        const char* name;
    } cases[] = {
        {0, "CL_SUCCESS"},
        {-1, "CL_DEVICE_NOT_FOUND"},
        {-11, "CL_BUILD_PROGRAM_FAILURE"},
        {-19, "CL_KERNEL_ARG_INFO_NOT_AVAILABLE"},
        {-20, "Unknown OpenCL error"},
        {-25, "Unknown OpenCL error"},
        {-29, "Unknown OpenCL error"},
        {-30, "CL_INVALID_VALUE"},
        {-36, "CL_INVALID_COMMAND_QUEUE"},
        {-48, "CL_INVALID_KERNEL"},
        {-68, "CL_INVALID_DEVICE_PARTITION_COUNT"},
        {-69, "Unknown OpenCL error"},
        {-999, "Unknown OpenCL error"},
        {-1000, "CL_INVALID_GL_SHAREGROUP_REFERENCE_KHR"},
        {-1001, "CL_PLATFORM_NOT_FOUND_KHR"},
        {-1002, "CL_INVALID_D3D10_DEVICE_KHR"},
        {-1003, "CL_INVALID_D3D10_RESOURCE_KHR"},
        {-1004, "CL_D3D10_RESOURCE_ALREADY_ACQUIRED_KHR"},
        {-1005, "CL_D3D10_RESOURCE_NOT_ACQUIRED_KHR"},
        {-1006, "Unknown OpenCL error"},
        {1, "Unknown OpenCL error"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(getErrorString(c.code), c.name) << "code " << c.code;
    }
}

TEST(OpenCLErrors, EveryCodeInTheCoreRangesHasItsOwnName)
{
    std::vector<std::string> seen;
    // Names are compared pairwise. 59 codes make this quadratic loop cheap.
    for (int code = 0; code >= -68; --code) {
        if (code <= -20 && code >= -29) {
            continue;
        }
        const std::string name = getErrorString(code);
        EXPECT_EQ(name.rfind("CL_", 0), 0u) << "code " << code;
        for (const std::string& other : seen) {
            EXPECT_NE(name, other) << "code " << code;
        }
        seen.push_back(name);
    }
}

class CheckErrorTest : public testing::Test
{
protected:
    ScopedEnv display{"DISPLAY", ":99"};
    // Passing nullptr leaves WAYLAND_DISPLAY unset for the fixture.
    ScopedEnv wayland{"WAYLAND_DISPLAY", nullptr};
    ScriptedProgram zenity{"zenity"};
};

TEST_F(CheckErrorTest, ReportsOnStandardErrorAndInAnErrorBox)
{
    testing::internal::CaptureStderr();
    CheckError(-48, "Unable to create kernel");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Unable to create kernel [-48]\n");

    ASSERT_TRUE(zenity.waitForCalls(1));
    const std::vector<std::string> call = zenity.calls().at(0);
    auto has = [&](const std::string& argument) {
        for (const std::string& a : call) {
            if (a == argument) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(has("--title=error"));
    // The dialog text is the code's name directly followed by the message, with no separator.
    EXPECT_TRUE(has("--text=CL_INVALID_KERNELUnable to create kernel"));
}

TEST_F(CheckErrorTest, SuccessReportsNothing)
{
    testing::internal::CaptureStderr();
    CheckError(0, "Unable to create kernel");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(zenity.calls().empty());
}

} // namespace
