// A refused file is named in the trace log at its fixed place. Every process on the machine writes
// that file, so this process works in a shared temporary folder of its own.
#include "platform/TempDir.h"
#include "support/Log.h"
#include "support/OwnFile.h"
#include "tests/testutil/PlantedFile.h"
#include "tests/testutil/PrivateTempFolder.h"

#include <gtest/gtest.h>

namespace {

TEST(RefusalInTraceLog, NamesTheFileAndWhyOnce)
{
    const std::string why = privateTempFolder();
    if (!why.empty())
        GTEST_SKIP() << "no private temporary folder (" << why << ")";

    const std::string shared = std::string(huemillTempDir()) + "$LutShared$";
    const PlantedFile folder(shared, Plant::Folder);
    ASSERT_EQ(folder.notPlanted(), "");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(openOwnFile(shared, OwnFileAccess::ReadWrite), -1);
    EXPECT_EQ(openOwnFile(shared, OwnFileAccess::ReadWrite), -1);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    OFX::Log::print("next line");

    const std::string told = "Refused to use " + shared + ": it is a folder\n";
    EXPECT_EQ(errors, told);
    EXPECT_EQ(readFile(std::string(huemillTempDir()) + "HuemillofxTestLog.txt"), told + "next line\n");
}

}  // namespace
