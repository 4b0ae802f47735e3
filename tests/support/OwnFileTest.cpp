// The one opening of files at fixed names in the shared temporary folder. What each kind of file
// does with a refusal is tested with its writer or reader.
#include "support/OwnFile.h"
#include "tests/testutil/FileSizeLimit.h"
#include "tests/testutil/PlantedFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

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

// A file of ours left readable by others (an earlier version made it so): an account that opened
// it then keeps its descriptor, so what is written from now on must go to a fresh private file.
TEST(OwnFile, FileOthersCouldReadIsReplacedBeforeAnythingIsWritten)
{
    const struct {
        const char* what;
        OwnFileAccess access;
        WideFile keep;
        bool replaced;
        std::string contentAfterOpening;
    } cases[] = {
        {"mapped", OwnFileAccess::ReadWrite, WideFile::Replace, true, "earlier content"},
        {"rewritten", OwnFileAccess::Rewrite, WideFile::Replace, true, ""},
        {"kept for a program that has it open", OwnFileAccess::ReadWrite, WideFile::NarrowInPlace, false,
         "earlier content"},
        {"read", OwnFileAccess::Read, WideFile::Replace, false, "earlier content"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        const std::string path = dir.file("$LutSharedImage$");
        writeFile(path, "earlier content");
        ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
        const int othersView = ::open(path.c_str(), O_RDONLY);
        ASSERT_GE(othersView, 0);
        struct stat before, opened, atName;
        ASSERT_EQ(::fstat(othersView, &before), 0);

        const off_t layoutSize = 15;  // as long as the earlier content
        const int fd = openOwnFile(path, c.access, RefusalReport::TraceLogAndStandardError, c.keep, layoutSize);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::fstat(fd, &opened), 0);
        ASSERT_EQ(::stat(path.c_str(), &atName), 0);
        EXPECT_EQ(opened.st_ino, atName.st_ino) << "the descriptor is the file at the name";
        EXPECT_EQ(atName.st_mode & 07777, 0600u);
        EXPECT_EQ(opened.st_ino != before.st_ino, c.replaced);
        EXPECT_EQ(readFile(path), c.contentAfterOpening);
        if (c.replaced) {
            ASSERT_EQ(::pwrite(fd, "the user's frame", 16, 0), 16);
            char seen[64] = {};
            EXPECT_EQ(std::string(seen, size_t(::pread(othersView, seen, sizeof seen, 0))), "earlier content");
        }
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "nothing left beside it";
        ::close(fd);
        ::close(othersView);
    }
}

// Another account that may write a file of ours can stretch it, and write beyond our layout,
// before it is replaced. The private file holds the old content within the layout only (never
// more than the old file held when it was opened) and has the layout's size.
TEST(OwnFile, ReplacedFileOthersCouldWriteKeepsOnlyTheLayout)
{
    const off_t layout = 3 << 20;  // a few pieces of the copy
    const off_t stretched = off_t(4) << 30;
    const std::string ours = "our content", hers = "another account's";
    const struct {
        const char* what;
        off_t held;
        std::vector<off_t> oursAt, hersAt;
    } cases[] = {
        {"stretched far beyond the layout", stretched, {0, layout - 64}, {layout, layout + 4096, stretched - 100}},
        {"shorter than the layout", layout / 2, {0, layout / 2 - off_t(ours.size())}, {}},
        {"as long as the layout", layout, {0, layout - off_t(ours.size())}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        const std::string path = dir.file("$LutSharedImage$");
        std::vector<std::pair<off_t, std::string>> pieces;
        std::string expected(size_t(layout), '\0');
        for (off_t at : c.oursAt) {
            pieces.emplace_back(at, ours);
            expected.replace(size_t(at), ours.size(), ours);
        }
        for (off_t at : c.hersAt)
            pieces.emplace_back(at, hers);
        writeSparseFile(path, c.held, pieces, 0666);

        const int fd = openOwnFile(path, OwnFileAccess::ReadWrite, RefusalReport::TraceLogAndStandardError,
                                   WideFile::Replace, layout);
        ASSERT_GE(fd, 0);
        struct stat info;
        ASSERT_EQ(::fstat(fd, &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0600u);
        EXPECT_EQ(info.st_size, layout);
        std::string content(size_t(layout) + 1, 'x');
        content.resize(size_t(std::max<ssize_t>(::pread(fd, content.data(), content.size(), 0), 0)));
        const auto differ = std::mismatch(content.begin(), content.end(), expected.begin(), expected.end());
        EXPECT_TRUE(differ.first == content.end() && differ.second == expected.end())
            << "content differs from offset " << (differ.first - content.begin());
        ::close(fd);
    }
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

// Writes that would end past the process's file-size limit are refused whole, without the signal
// (SIGXFSZ) that would end a host; writes within it go through.
TEST(OwnFile, WritesPastTheFileSizeLimitAreRefusedWithoutASignal)
{
    ScratchDir dir;
    const std::string path = dir.file("limited");
    const int code = exitCodeUnderFileSizeLimit(100, [&path] {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0)
            return 10;
        const std::string bytes(100, 'x');
        const struct {
            size_t size;
            off_t offset;
            bool written;
        } cases[] = {{100, 0, true}, {101 - 60, 60, false}, {1, 99, true}, {1, 100, false}, {200, 0, false}};
        for (int k = 0; k < int(std::size(cases)); ++k) {
            errno = 0;
            const bool written = writeAllAt(fd, bytes.data(), cases[k].size, cases[k].offset);
            if (written != cases[k].written || (!written && errno != EFBIG))
                return 11 + k;
        }
        return 0;
    });
    ASSERT_GE(code, 0);
    EXPECT_EQ(code, 0) << "10: no file; 11 on: the case that went wrong";
    struct stat info;
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_size, 100);
}

}  // namespace
