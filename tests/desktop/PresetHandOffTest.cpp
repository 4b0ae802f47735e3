#include "effect/PresetHandOff.h"
#include "tests/desktop/DesktopFixture.h"

#include <gtest/gtest.h>

#include "tests/testutil/PlantedFile.h"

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

    EXPECT_TRUE(writePresetHandOff("5 " + kFiveBase64, save, diagnostic));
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

// Whatever stands at either name: only a file of our own is emptied and written (a fresh private
// file in its place); anything else is left exactly as it was, and the other file is still
// written.
TEST(PresetHandOff, WritesOnlyOverRegularFilesOfOurOwn)
{
    struct Written {
        std::string name, content;
    };
    const Written files[] = {{"LutPresetSave.luc", fileText(kFive)}, {"base64frompreset3.uue", "5 " + kFiveBase64}};
    ScratchDir dir;
    ScriptedDesktop desktop;
    for (const Written& planted : files) {
        forEveryPlant(dir.file(planted.name), "an older, longer text planted before", [&](const PlantedFile& plant) {
            SCOPED_TRACE(planted.name + ": " + describe(plant.kind()));
            const bool handedOver =
                writePresetHandOff("5 " + kFiveBase64, dir.file(files[0].name), dir.file(files[1].name));
            // Only the hand-off file decides whether the application may be pointed at it.
            EXPECT_EQ(handedOver, planted.name != files[0].name || plant.kind() == Plant::OwnOpenFile);
            for (const Written& other : files) {
                if (other.name != planted.name) {
                    EXPECT_EQ(readFile(dir.file(other.name)), other.content);
                }
            }
            if (plant.kind() == Plant::OwnOpenFile) {
                EXPECT_EQ(readFile(plant.path()), planted.content);
                EXPECT_EQ(plant.permissionsNow(), 0600u);
            } else {
                EXPECT_EQ(plant.changes(), "");
            }
        });
    }
}

}  // namespace
