// A refused file is named in the trace log at its fixed place. Every process on the machine writes
// that file, so this process works in a shared temporary folder of its own: a private mount of an
// empty file system over it, which needs the right to mount (the suite runs as root in CI).
#include "platform/TempDir.h"
#include "support/Log.h"
#include "support/OwnFile.h"
#include "tests/testutil/PlantedFile.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>

namespace {

// Empty if this thread now sees a private, empty temporary folder; otherwise why not.
std::string privateTempFolder()
{
    if (::unshare(CLONE_NEWNS) != 0)
        return std::string("unshare: ") + std::strerror(errno);
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return std::string("mount --make-rprivate /: ") + std::strerror(errno);
    if (::mount("huemill-test", huemillTempDir(), "tmpfs", 0, "mode=1777") != 0)
        return std::string("mount tmpfs: ") + std::strerror(errno);
    return {};
}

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
