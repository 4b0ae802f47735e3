// The one opening of files at fixed names in the shared temporary folder. What each kind of file
// does with a refusal is tested with its writer or reader.
#include "support/OwnFile.h"
#include "tests/testutil/PlantedFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const OwnFileAccess kAccesses[] = {OwnFileAccess::Read, OwnFileAccess::ReadWrite, OwnFileAccess::Rewrite};

// A second name of a file of ours elsewhere: writing through it would change that file.
TEST(OwnFile, HardLinkedFileIsRefused)
{
    ScratchDir dir;
    writeFile(dir.file("elsewhere"), "our own content");
    ASSERT_EQ(::link(dir.file("elsewhere").c_str(), dir.file("$LutShared$").c_str()), 0);
    for (OwnFileAccess access : kAccesses) {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(openOwnFile(dir.file("$LutShared$"), access), -1);
        ::testing::internal::GetCapturedStderr();
    }
    EXPECT_EQ(readFile(dir.file("elsewhere")), "our own content");
}

TEST(OwnFile, EachRefusalIsToldOncePerFileAndReason)
{
    ScratchDir dir;
    const std::string path = dir.file("LutPresetSave.luc");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(openOwnFile(path, OwnFileAccess::Read), -1);  // missing: nothing to tell
    {
        const PlantedFile folder(path, Plant::Folder);
        for (OwnFileAccess access : kAccesses)
            EXPECT_EQ(openOwnFile(path, access), -1);
    }
    {
        const PlantedFile fifo(path, Plant::Fifo);
        for (OwnFileAccess access : kAccesses)
            EXPECT_EQ(openOwnFile(path, access), -1);
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Refused to use " + path + ": it is a folder\n"
              "Refused to use " + path + ": it is not a regular file\n");
}

TEST(OwnFile, NewFileIsPrivateAndBlocking)
{
    ScratchDir dir;
    const int fd = openOwnFile(dir.file("new"), OwnFileAccess::ReadWrite);
    ASSERT_GE(fd, 0);
    struct stat info;
    ASSERT_EQ(::fstat(fd, &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
    EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
    ::close(fd);
}

}  // namespace
