/*
 * Tests reading and writing of the preset and diagnostic files through filesize, ReadAllBytes and
 * writePrivateFile, each test in a scratch folder of its own. Reads are checked on a normal file,
 * an empty file and a missing one. They are also checked on every kind of planted file from
 * forEveryPlant, where only a regular file of the test's own is read. Writes are checked for
 * replacing longer content, for 0600 permissions and for refusal at any other path. ReadAllBytes
 * prints the byte count on standard output, so each read captures it.
 */
#include "effect/PresetFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "tests/testutil/PlantedFile.h"

namespace {

// Passes the text's bytes to writePrivateFile without a terminating zero.
bool writeText(const std::string& path, const std::string& text)
{
    return writePrivateFile(path, text.data(), text.size());
}

TEST(PresetFiles, ReadsTheWholeFileAndReportsItsCount)
{
    ScratchDir dir;
    // The explicit length of 13 keeps the embedded zero byte and the 0xff byte, so the read must
    // be binary and must not stop at the zero.
    const std::string bytes("preset\0bytes\xff", 13);
    writeFile(dir.file("LutPreset0.luc"), bytes);

    EXPECT_EQ(filesize(dir.file("LutPreset0.luc").c_str()), 13u);
    uint32_t count = 0;
    testing::internal::CaptureStdout();
    std::unique_ptr<char[]> read(ReadAllBytes(dir.file("LutPreset0.luc").c_str(), &count));
    // The read prints the file's size and a newline, here 13.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "13\n");
    ASSERT_TRUE(read);
    EXPECT_EQ(count, 13u);
    EXPECT_EQ(std::string(read.get(), count), bytes);

    writeFile(dir.file("empty"), "");
    testing::internal::CaptureStdout();
    std::unique_ptr<char[]> empty(ReadAllBytes(dir.file("empty").c_str(), &count));
    testing::internal::GetCapturedStdout();
    // An empty file still gives a non-null buffer with a count of 0, unlike a missing file.
    EXPECT_TRUE(empty);
    EXPECT_EQ(count, 0u);
}

TEST(PresetFiles, MissingFolderOrFileIsNotRead)
{
    ScratchDir dir;
    for (const std::string& path : {dir.file("missing"), dir.file("no/such/folder")}) {
        // filesize gives 4294967295, the largest uint32_t, both for a missing file and for a
        // missing folder on the path.
        EXPECT_EQ(filesize(path.c_str()), 4294967295u) << path;
        EXPECT_EQ(ReadAllBytes(path.c_str()), nullptr) << path;
    }
}

// A preset file read back from the shared folder: only a file of our own, made private.
TEST(PresetFiles, OnlyARegularFileOfOurOwnIsRead)
{
    ScratchDir dir;
    forEveryPlant(dir.file("LutPreset0.luc"), "preset of the application", [](const PlantedFile& plant) {
        SCOPED_TRACE(describe(plant.kind()));
        const char* path = plant.path().c_str();
        uint32_t count = 0;
        testing::internal::CaptureStdout();
        std::unique_ptr<char[]> read(ReadAllBytes(path, &count));
        testing::internal::GetCapturedStdout();
        // Only the OwnOpenFile kind is read back in full, and it is left with mode 0600. Every
        // other kind gives a null buffer and the 4294967295 size, and an empty changes() shows the
        // plant untouched.
        if (plant.kind() == Plant::OwnOpenFile) {
            ASSERT_TRUE(read);
            EXPECT_EQ(std::string(read.get(), count), plant.content());
            EXPECT_EQ(filesize(path), plant.content().size());
            EXPECT_EQ(plant.permissionsNow(), 0600u);
        } else {
            EXPECT_EQ(read, nullptr);
            EXPECT_EQ(filesize(path), 4294967295u);
            EXPECT_EQ(plant.changes(), "");
        }
    });
}

TEST(PresetFiles, WritesPrivateFiles)
{
    ScratchDir dir;
    const std::string path = dir.file("base64frompreset_store0.uue");
    EXPECT_TRUE(writeText(path, "a longer first text"));
    // Writing a shorter text after a longer one must leave only the shorter text, so the file is
    // truncated and not overwritten in place.
    EXPECT_TRUE(writeText(path, "QUJD"));
    EXPECT_EQ(readFile(path), "QUJD");
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // Only the permission bits are compared: owner read and write, nothing for others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_FALSE(writeText(dir.file("no/such/folder"), "x"));
}

// A diagnostic file written into the shared folder: only over a file of our own.
TEST(PresetFiles, WritesOnlyOverARegularFileOfOurOwn)
{
    ScratchDir dir;
    forEveryPlant(dir.file("base64frompreset_store0.uue"), "a longer text planted before", [](const PlantedFile& plant) {
        SCOPED_TRACE(describe(plant.kind()));
        const bool written = writeText(plant.path(), "QUJD");
        // Only over a regular file of its own does the write succeed, replace the longer planted
        // text and leave mode 0600. For every other kind it returns false and leaves the plant as
        // it was.
        if (plant.kind() == Plant::OwnOpenFile) {
            EXPECT_TRUE(written);
            EXPECT_EQ(readFile(plant.path()), "QUJD");
            EXPECT_EQ(plant.permissionsNow(), 0600u);
        } else {
            EXPECT_FALSE(written);
            EXPECT_EQ(plant.changes(), "");
        }
    });
}

}  // namespace
