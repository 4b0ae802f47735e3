/*
 * Unit tests of the preset text and file helpers. makePresetText writes a byte count, a blank and
 * the base64 of the bytes, and readPresetText reads that back and flags a count the decode cannot
 * meet. filesize, ReadAllBytes and writePrivateFile handle whole files and refuse symbolic links.
 * writePresetHandOff writes the decoded preset and the raw text and reports corruption through
 * Desktop's messages.
 */
#include "effect/PresetFiles.h"
#include "effect/PresetText.h"
#include "support/StringUtils.h"
#include "tests/desktop/DesktopFixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace {

using Bytes = std::vector<unsigned char>;

const Bytes kFive = {'a', 'b', 'c', 'd', 'e'};
const std::string kFiveBase64 = "YWJjZGU=";  // 8 characters: base64_decodeu gives 6 bytes

std::string fileText(const Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

TEST(PresetText, IsTheCountABlankAndTheBase64Bytes)
{
    EXPECT_EQ(makePresetText(kFive.data(), kFive.size()), "5 " + kFiveBase64);
    // Empty input still yields the count and the blank.
    EXPECT_EQ(makePresetText(nullptr, 0), "0 ");
}

TEST(PresetText, ReadingRules)
{
    Bytes fiveAndPadding = kFive;
    // The sixth decoded byte, which comes from the padding, is taken from base64_decodeu itself
    // rather than written into the test.
    fiveAndPadding.push_back(base64_decodeu(kFiveBase64).back());
    // A count up to 6 trims the decode to that many bytes. A count of 7 or more, beyond the 6
    // decoded, is marked corrupt but keeps every decoded byte. Zero, missing, non-numeric and
    // negative counts keep every byte without being corrupt.
    const struct {
        std::string text;
        Bytes bytes;
        bool corrupt;
    } cases[] = {
        {"5 " + kFiveBase64, kFive, false},
        {"3 " + kFiveBase64, {'a', 'b', 'c'}, false},
        {"0 " + kFiveBase64, fiveAndPadding, false},  // 0 stands for the decoded length
        {kFiveBase64, fiveAndPadding, false},         // no count at all
        {"6 " + kFiveBase64, fiveAndPadding, false},
        {"7 " + kFiveBase64, fiveAndPadding, true},   // more than the text holds
        {"8 " + kFiveBase64, fiveAndPadding, true},
        {"99999999999999999999999 " + kFiveBase64, fiveAndPadding, true},
        {"x " + kFiveBase64, fiveAndPadding, false},  // not a number: counts as 0
        {"-1 " + kFiveBase64, fiveAndPadding, false},
        {"", {}, false},
        {"4 ", {}, true},
    };
    for (const auto& c : cases) {
        const PresetBytes read = readPresetText(c.text);
        EXPECT_EQ(read.bytes, c.bytes) << c.text;
        EXPECT_EQ(read.corrupt, c.corrupt) << c.text;
    }

    const Bytes any = {0, 1, 2, 250, 251, 252, 253, 254, 255, '\n'};
    // The round trip includes 0, the highest byte values and a newline, so no byte is lost or
    // changed by the text form.
    EXPECT_EQ(readPresetText(makePresetText(any.data(), any.size())).bytes, any);
}

TEST(PresetFiles, MissingFile)
{
    ScratchDir dir;
    // A missing file gives the largest 32-bit unsigned value rather than 0, so it stays distinct
    // from an empty file.
    EXPECT_EQ(filesize(dir.file("missing").c_str()), 4294967295u);
    EXPECT_EQ(ReadAllBytes(dir.file("missing").c_str()), nullptr);
}

TEST(PresetFiles, ReadsWholeFiles)
{
    ScratchDir dir;
    // The contents are empty, one byte, and 100000 NULs followed by text, so a read that stopped
    // at a NUL would fail.
    for (const std::string& content : {std::string(), std::string("x"), std::string(100000, '\0') + "end"}) {
        writeFile(dir.file("preset.luc"), content);
        EXPECT_EQ(filesize(dir.file("preset.luc").c_str()), content.size());
        // size is preset to a value no case has, so the check proves ReadAllBytes wrote it.
        uint32_t size = 12345;
        std::unique_ptr<char[]> bytes(ReadAllBytes(dir.file("preset.luc").c_str(), &size));
        ASSERT_NE(bytes, nullptr);
        ASSERT_EQ(size, content.size());
        EXPECT_EQ(std::string(bytes.get(), size), content);
    }
}

TEST(PresetFiles, WritesPrivatelyAndNeverThroughALink)
{
    ScratchDir dir;
    const std::string path = dir.file("handoff.luc");
    ASSERT_TRUE(writePrivateFile(path, "abc", 3));
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(readFile(path), "abc");
    // A shorter rewrite replaces the content entirely; no tail of "abc" is left behind.
    ASSERT_TRUE(writePrivateFile(path, "d", 1));
    EXPECT_EQ(readFile(path), "d");

    writeFile(dir.file("target"), "keep");
    ASSERT_EQ(symlink(dir.file("target").c_str(), dir.file("link").c_str()), 0);
    // A write through a link fails, and the target keeps its content.
    EXPECT_FALSE(writePrivateFile(dir.file("link"), "x", 1));
    EXPECT_EQ(readFile(dir.file("target")), "keep");
    // The readers refuse the link as well, reporting it just like a missing file.
    EXPECT_EQ(ReadAllBytes(dir.file("link").c_str()), nullptr);
    EXPECT_EQ(filesize(dir.file("link").c_str()), 4294967295u);
}

TEST(PresetHandOff, WritesThePresetBytesAndTheText)
{
    ScratchDir dir;
    Desktop desktop;
    const std::string save = dir.file("LutPresetSave.luc"), diagnostic = dir.file("base64frompreset3.uue");
    writeFile(save, "an older, longer preset");

    // Unlike writePrivateFile, the hand-off's return value is not checked here; only the files and
    // messages are.
    writePresetHandOff("5 " + kFiveBase64, save, diagnostic);
    EXPECT_EQ(readFile(save), fileText(kFive));
    EXPECT_EQ(readFile(diagnostic), "5 " + kFiveBase64);
    EXPECT_TRUE(desktop.messages().empty());
}

TEST(PresetHandOff, CorruptTextIsReportedAndWrittenWhole)
{
    ScratchDir dir;
    Desktop desktop;
    const std::string save = dir.file("LutPresetSave.luc");
    writePresetHandOff("8 " + kFiveBase64, save, dir.file("diagnostic.uue"));
    EXPECT_EQ(readFile(save).size(), 6u);
    EXPECT_EQ(readFile(save).substr(0, 5), fileText(kFive));
    using Message = std::pair<std::string, std::string>;
    EXPECT_EQ(desktop.messages(), (std::vector<Message>{{"Error!", "Huemill Preset corrupt: data truncated"}}));
}

TEST(PresetHandOff, ALinkInPlaceOfTheFileIsReplaced)
{
    ScratchDir dir;
    Desktop desktop;
    writeFile(dir.file("target"), "keep");
    const std::string save = dir.file("LutPresetSave.luc");
    // Unlike writePrivateFile, the hand-off puts a file of its own at a linked name, and the
    // link's target is left untouched.
    ASSERT_EQ(symlink(dir.file("target").c_str(), save.c_str()), 0);
    writePresetHandOff("5 " + kFiveBase64, save, dir.file("diagnostic.uue"));
    EXPECT_EQ(readFile(dir.file("target")), "keep");
    EXPECT_EQ(readFile(save), fileText(kFive));
}

}  // namespace
