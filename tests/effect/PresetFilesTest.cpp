#include "effect/PresetFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "tests/testutil/ScratchDir.h"

namespace {

bool writeText(const std::string& path, const std::string& text)
{
    return writePrivateFile(path, text.data(), text.size());
}

TEST(PresetFiles, ReadsTheWholeFileAndReportsItsCount)
{
    ScratchDir dir;
    const std::string bytes("preset\0bytes\xff", 13);
    writeFile(dir.file("LutPreset0.luc"), bytes);

    EXPECT_EQ(filesize(dir.file("LutPreset0.luc").c_str()), 13u);
    uint32_t count = 0;
    testing::internal::CaptureStdout();
    std::unique_ptr<char[]> read(ReadAllBytes(dir.file("LutPreset0.luc").c_str(), &count));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "13\n");
    ASSERT_TRUE(read);
    EXPECT_EQ(count, 13u);
    EXPECT_EQ(std::string(read.get(), count), bytes);

    writeFile(dir.file("empty"), "");
    testing::internal::CaptureStdout();
    std::unique_ptr<char[]> empty(ReadAllBytes(dir.file("empty").c_str(), &count));
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(empty);
    EXPECT_EQ(count, 0u);
}

TEST(PresetFiles, MissingFolderOrLinkedFileIsNotRead)
{
    ScratchDir dir;
    writeFile(dir.file("target"), "secret");
    ASSERT_EQ(symlink(dir.file("target").c_str(), dir.file("link").c_str()), 0);
    for (const std::string& path : {dir.file("missing"), dir.file("link"), dir.path()}) {
        EXPECT_EQ(filesize(path.c_str()), 4294967295u) << path;
        EXPECT_EQ(ReadAllBytes(path.c_str()), nullptr) << path;
    }
}

TEST(PresetFiles, WritesPrivateFilesAndNeverThroughALink)
{
    ScratchDir dir;
    const std::string path = dir.file("base64frompreset_store0.uue");
    EXPECT_TRUE(writeText(path, "a longer first text"));
    EXPECT_TRUE(writeText(path, "QUJD"));
    EXPECT_EQ(readFile(path), "QUJD");
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    writeFile(dir.file("target"), "kept");
    ASSERT_EQ(symlink(dir.file("target").c_str(), dir.file("link").c_str()), 0);
    EXPECT_FALSE(writeText(dir.file("link"), "planted"));
    EXPECT_EQ(readFile(dir.file("target")), "kept");
    EXPECT_FALSE(writeText(dir.file("no/such/folder"), "x"));
}

}  // namespace
