// The parameter commands through the bundle in the test host: the file chooser, stepping through
// a local folder, and the changes that run nothing.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "tests/effect/LutInstanceFixture.h"
#include "tests/render/TestLuts.h"
#include "tests/testutil/FinishesInTime.h"
#include "tests/testutil/UnusualEntries.h"

using namespace testhost;
using namespace harness;

namespace {

class ParamCommands : public LutInstanceTest {
protected:
    // A LUT file in the folder whose table tells it apart from the others.
    std::string lutFile(const std::string& folder, const std::string& name)
    {
        const std::string path = folder + "/" + name;
        std::vector<float> table = twistedTable(2);
        table[0] = float(luts.size() + 1) / 64.0f;
        writeCubeFile(path, table, 2);
        luts[path] = makeLut(tableOfFile(path), 2);
        return path;
    }

    // The folder's names in the order the system lists them.
    static std::vector<std::string> listed(const std::string& folder)
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        return names;
    }

    // Steps once and checks that the file at path is current and stored.
    void expectStep(Instance& instance, const char* button, const std::string& path)
    {
        press(instance, button);
        EXPECT_EQ(text(instance, "lutedittext"), path) << button;
        EXPECT_TRUE(rendersThrough(instance, luts.at(path))) << button << " to " << path;
    }

    std::map<std::string, Lut> luts;
};

TEST_F(ParamCommands, ChosenFileIsAppliedAndCancelOrFailureChangesNothing)
{
    const std::string path = lutFile(dir.path(), "my look & more.cube");
    auto instance = createInstance();
    choose(*instance, path);
    ASSERT_EQ(desktop.fileDialogs(), 1);
    const std::vector<std::string> dialog = desktop.zenity.calls().back();
    EXPECT_EQ(dialog[0], "--file-selection");
    EXPECT_TRUE(std::any_of(dialog.begin(), dialog.end(), [](const std::string& arg) {
        return arg.rfind("--file-filter=*.3dl *.cube |", 0) == 0;
    })) << "offers the LUT files";
    EXPECT_EQ(text(*instance, "lutedittext"), path);
    EXPECT_TRUE(rendersThrough(*instance, luts.at(path)));

    for (int exitCode : {1, 5}) {  // cancel, failure
        SCOPED_TRACE(exitCode);
        const size_t writes = host().journal().valueWrites().size();
        desktop.zenity.setOutput(lutFile(dir.path(), "other.cube") + "\n");
        desktop.zenity.setExitCode(exitCode);
        press(*instance, "filebutton");
        EXPECT_EQ(host().journal().valueWrites().size(), writes);
        EXPECT_EQ(text(*instance, "lutedittext"), path);
        EXPECT_TRUE(rendersThrough(*instance, luts.at(path)));
    }
    EXPECT_EQ(desktop.fileDialogs(), 3);
    EXPECT_TRUE(desktop.messageBoxes().empty());
}

TEST_F(ParamCommands, NextAndPreviousStepThroughTheFolderAndWrap)
{
    for (const char* name : {"a.cube", "b.3dl.cube", "c.cube"})
        lutFile(dir.path(), name);
    writeFile(dir.file(".hidden.cube"), "not a LUT");
    writeFile(dir.file("notes.txt"), "not a LUT");
    const std::vector<std::string> names = [&] {
        std::vector<std::string> kept;
        for (const std::string& name : listed(dir.path()))
            if (name[0] != '.' && name != "notes.txt")
                kept.push_back(name);
        return kept;
    }();
    ASSERT_EQ(names.size(), 3u);

    auto instance = createInstance();
    choose(*instance, dir.file(names[0]));
    expectStep(*instance, "next", dir.file(names[1]));
    expectStep(*instance, "next", dir.file(names[2]));
    expectStep(*instance, "next", dir.file(names[0]));  // wraps to the first
    expectStep(*instance, "prev", dir.file(names[2]));  // and back to the last
    expectStep(*instance, "prev", dir.file(names[1]));
    EXPECT_TRUE(desktop.messageBoxes().empty());
}

TEST_F(ParamCommands, StepsPassOverEntriesThatAreNoRegularFiles)
{
    makeUnusualLutEntries(dir.path());  // a FIFO, endless devices, a socket, a folder
    const std::string a = lutFile(dir.path(), "a.cube");
    const std::string c = lutFile(dir.path(), "c.cube");

    auto instance = createInstance();
    choose(*instance, a);
    // Whatever the order the folder lists them in, only the two files are stepped onto; a step
    // onto any other entry would wait or read for ever.
    for (const char* button : {"next", "next", "prev"}) {
        const std::string expected = text(*instance, "lutedittext") == a ? c : a;
        finishesInTime([&] { expectStep(*instance, button, expected); });
    }
    EXPECT_TRUE(desktop.messageBoxes().empty());
}

TEST_F(ParamCommands, OneFileFolderReloadsItsFile)
{
    const std::string path = lutFile(dir.path(), "only.cube");
    auto instance = createInstance();
    choose(*instance, path);
    expectStep(*instance, "next", path);
    expectStep(*instance, "prev", path);
}

TEST_F(ParamCommands, NameThatBeginsAnotherCountsAsTheCurrentOne)
{
    const std::string bak = lutFile(dir.path(), "a.cube.bak");
    const std::string cube = lutFile(dir.path(), "a.cube");
    auto instance = createInstance();
    choose(*instance, cube);
    // Whichever of the two the folder lists first is taken for the current file.
    const bool bakFirst = listed(dir.path())[0] == "a.cube.bak";
    expectStep(*instance, "next", bakFirst ? cube : bak);
}

TEST_F(ParamCommands, StepsThatFindNothingChangeNothing)
{
    const std::string folder = dir.file("looks");
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    const std::string kept = lutFile(folder, "kept.cube");
    const std::string upper = lutFile(folder, "X.CUBE");  // not listed: the listing is case-sensitive
    lutFile(dir.path(), "moved.cube");

    auto instance = createInstance();
    for (const std::string& current : {upper, dir.file("looks/gone.cube"), dir.file("missing/a.cube")}) {
        SCOPED_TRACE(current);
        choose(*instance, kept);
        expectStepsChangeNothing(*instance, current);
        EXPECT_TRUE(rendersThrough(*instance, luts.at(kept)));
    }
}

TEST_F(ParamCommands, ChangesOfValuesRunNoCommand)
{
    const std::string path = lutFile(dir.path(), "look.cube");
    auto instance = createInstance();
    choose(*instance, path);
    for (const char* param : {"dimSize", "ir0", "ir1", "lutblend", "lutedittext", "preset", "presetInfo",
                              "devicename", "error"}) {
        SCOPED_TRACE(param);
        const size_t writes = host().journal().valueWrites().size();
        press(*instance, param);
        EXPECT_EQ(host().journal().valueWrites().size(), writes);
    }
    EXPECT_EQ(desktop.fileDialogs(), 1);
    EXPECT_TRUE(desktop.messageBoxes().empty());
    EXPECT_TRUE(rendersThrough(*instance, luts.at(path)));
}

}  // namespace
