#include "effect/PresetHandOff.h"
#include "tests/desktop/DesktopFixture.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using Bytes = std::vector<unsigned char>;

const Bytes kFive = {'a', 'b', 'c', 'd', 'e'};
const std::string kFiveBase64 = "YWJjZGU=";  // 8 characters: base64_decodeu gives 6 bytes

std::string fileText(const Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

TEST(PresetHandOff, WritesThePresetBytesAndTheText)
{
    ScratchDir dir;
    ScriptedDesktop desktop;
    const std::string save = dir.file("LutPresetSave.luc"), diagnostic = dir.file("base64frompreset3.uue");
    writeFile(save, "an older, longer preset");

    writePresetHandOff("5 " + kFiveBase64, save, diagnostic);
    EXPECT_EQ(readFile(save), fileText(kFive));
    EXPECT_EQ(readFile(diagnostic), "5 " + kFiveBase64);
    EXPECT_TRUE(desktop.messageBoxes().empty());
}

TEST(PresetHandOff, CorruptTextIsReportedAndWrittenWhole)
{
    ScratchDir dir;
    ScriptedDesktop desktop;
    const std::string save = dir.file("LutPresetSave.luc");
    writePresetHandOff("8 " + kFiveBase64, save, dir.file("diagnostic.uue"));
    EXPECT_EQ(readFile(save).size(), 6u);
    EXPECT_EQ(readFile(save).substr(0, 5), fileText(kFive));
    EXPECT_EQ(desktop.messageBoxes(), std::vector<std::string>{"Error!: Huemill Preset corrupt: data truncated"});
}

TEST(PresetHandOff, ALinkInPlaceOfTheFileIsReplaced)
{
    ScratchDir dir;
    ScriptedDesktop desktop;
    writeFile(dir.file("target"), "keep");
    const std::string save = dir.file("LutPresetSave.luc");
    ASSERT_EQ(symlink(dir.file("target").c_str(), save.c_str()), 0);
    writePresetHandOff("5 " + kFiveBase64, save, dir.file("diagnostic.uue"));
    EXPECT_EQ(readFile(dir.file("target")), "keep");
    EXPECT_EQ(readFile(save), fileText(kFive));
}

}  // namespace
