/*
 * Tests how the link reads the settings file and launches the desktop application. Each case
 * builds its own TestHome, ScriptedDesktop (which records message boxes) and Installed scripted
 * program, so settings, boxes and calls never carry over between cases. The tests check modal
 * mode, the checks made before a launch, the check for a running process of the application's
 * name, how the path arrives as arguments, and whether a launch waits. The fixture holds
 * applicationProcess for each whole test.
 */
#include "effect/DesktopLink.h"
#include "tests/desktop/DesktopFixture.h"
#include "tests/testutil/WaitUntil.h"
#include "tests/testutil/MachineLock.h"
#include "tests/testutil/NamedProcess.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <thread>

namespace {

using Messages = std::vector<std::string>;
using Settings = std::map<std::string, std::string>;

const char* const kVersionMessage =
    "Error: Huemill version 1.50 or higher is required for the OFX Plug-in. Please update Huemill.";

// Launches stop short while any process on the machine has the application's name.
class DesktopLink : public ::testing::Test {
    ApplicationProcessLock applicationProcess;
};

TEST_F(DesktopLink, ModalModeFollowsTheSettings)
{
    const struct {
        const char* value;  // null: no such line
        bool modal;
    } cases[] = {{nullptr, true}, {"", true}, {"1", true}, {"0", false}, {"2", false}, {"yes", false}, {" 1", false}};
    for (const auto& c : cases) {
        TestHome home;
        if (c.value)
            home.writeSettings({{"ModalPluginMode", c.value}});
        EXPECT_EQ(isModalMode(), c.modal) << (c.value ? c.value : "(missing)");
    }
    TestHome withoutFile;
    // With no settings file at all, the launch still counts as modal.
    std::filesystem::remove_all(withoutFile.dir().file(".config"));
    EXPECT_TRUE(isModalMode());
}

// The application, played by a scripted program installed as "ProgramPath".
struct Installed {
    ScriptedProgram app{"huemill-app"};
    // programPath exists only once the scripted program's folder has been made, so cases put it
    // into the settings at run time.
    std::string programPath = app.folder() + "/huemill-app";
};

TEST_F(DesktopLink, ChecksBeforeTheLaunch)
{
    const struct {
        const char* name;
        bool settingsFile;
        Settings settings;
        bool launched;
        Messages messages;
    } cases[] = {
        {"unreadable settings", false, {}, false,
         {"Error: Huemill OFX Plug-in is not compatible with AppStore version of DaVinci Resolve. Please "
          "download DaVinci Resolve from Blackmagick site to use this plug-in."}},
        {"no program path", true, {{"Version", "1.5"}}, false,
         {"Error: Huemill preferences not found. Please install Huemill and run it before using this "
          "function. \n\nFile /Users/a b/c.cube not found"}},
        {"no version", true, {{"ProgramPath", "@"}}, false, {}},
        {"empty version", true, {{"ProgramPath", "@"}, {"Version", ""}}, false, {}},
        {"version 1.49", true, {{"ProgramPath", "@"}, {"Version", "1.49"}}, false, {kVersionMessage}},
        {"version not a number", true, {{"ProgramPath", "@"}, {"Version", "abc"}}, false, {kVersionMessage}},
        {"version 1.5", true, {{"ProgramPath", "@"}, {"Version", "1.5"}}, true, {}},
        {"version 2.01", true, {{"ProgramPath", "@"}, {"Version", " 2.01"}}, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestHome home;
        ScriptedDesktop desktop;
        Installed installed;
        if (c.settingsFile) {
            Settings settings = c.settings;
            // "@" only marks that the case sets ProgramPath; the real path replaces it here.
            if (settings.count("ProgramPath"))
                settings["ProgramPath"] = installed.programPath;
            home.writeSettings(settings);
        }
        EXPECT_EQ(startHuemill("/Users/a b/c.cube", true), c.launched);
        // The program is called once when launched and never otherwise.
        EXPECT_EQ(installed.app.calls().size(), c.launched ? 1u : 0u);
        EXPECT_EQ(desktop.messageBoxes(), c.messages);
    }
}

TEST_F(DesktopLink, NothingStartsWhileTheApplicationRuns)
{
    TestHome home;
    ScriptedDesktop desktop;
    Installed installed;
    home.writeSettings({{"ProgramPath", installed.programPath}, {"Version", "1.5"}});
    ScratchDir dir;
    {
        // While the named process lives, the launch is refused. Once the block ends the process is
        // gone, and find_pids no longer sees it.
        NamedProcess running(dir, "HuemillMac");
        ASSERT_GT(running.pid(), 0);
        ASSERT_TRUE(find_pids("HuemillMac"));
        EXPECT_FALSE(startHuemill("", false));
    }
    EXPECT_FALSE(find_pids("HuemillMac"));
    EXPECT_TRUE(installed.app.calls().empty());
    EXPECT_TRUE(desktop.messageBoxes().empty());
}

// Any account may run a process of that name; only the user's own one stops the launch.
TEST_F(DesktopLink, AnotherAccountsProcessDoesNotStopTheLaunch)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "starting a process as another user needs root";
    TestHome home;
    ScriptedDesktop desktop;
    Installed installed;
    home.writeSettings({{"ProgramPath", installed.programPath}, {"Version", "1.5"}});
    ScratchDir dir;
    // The process runs under another account's uid, and switching to that uid needs root.
    // find_pids ignores it, so the launch goes ahead.
    NamedProcess othersApplication(dir, "HuemillMac", 65534);
    ASSERT_GT(othersApplication.pid(), 0);
    EXPECT_FALSE(find_pids("HuemillMac"));
    EXPECT_TRUE(startHuemill("", true));
    EXPECT_EQ(installed.app.calls().size(), 1u);
    EXPECT_TRUE(desktop.messageBoxes().empty());
}

TEST_F(DesktopLink, PathReachesTheApplicationAsOneArgument)
{
    ScratchDir dir;
    const std::string marker = dir.file("ran");
    const std::string paths[] = {
        "",
        "/tmp/LutPresetSave.luc",
        "/Users/a b/c d.cube",
        "/x/it's \"quoted\" $(touch " + marker + ") ; touch " + marker + " & `touch " + marker + "` | > <.cube",
        " leading and trailing ",
        "back\\slash\\ and\ttab",
    };
    for (const std::string& path : paths) {
        for (bool modal : {true, false}) {
            SCOPED_TRACE(path + (modal ? " (modal)" : " (not modal)"));
            TestHome home;
            Installed installed;
            home.writeSettings({{"ProgramPath", installed.programPath}, {"Version", "1.5"}});
            ASSERT_TRUE(startHuemill(path, modal));
            ASSERT_TRUE(installed.app.waitForExits(1));
            // The program gets "-plugin", then the path as a single argument, with no path
            // argument when it is empty.
            std::vector<std::string> expected = {"-plugin"};
            if (!path.empty())
                expected.push_back(path);
            EXPECT_EQ(installed.app.calls(), std::vector<std::vector<std::string>>{expected});
        }
    }
    EXPECT_FALSE(fileExists(marker));
}

// A relative path that begins with "-" is handed over so that it cannot be read as an option,
// and still names the same file.
TEST_F(DesktopLink, PathLikeAnOptionIsHandedOverAsAPath)
{
    TestHome home;
    Installed installed;
    home.writeSettings({{"ProgramPath", installed.programPath}, {"Version", "1.5"}});
    for (const std::string path : {"-plugin", "--help.cube", "-"}) {
        SCOPED_TRACE(path);
        const size_t before = installed.app.calls().size();
        ASSERT_TRUE(startHuemill(path, true));
        ASSERT_TRUE(installed.app.waitForExits(before + 1));
        // For example, "--help.cube" arrives as "./--help.cube".
        EXPECT_EQ(installed.app.calls().back(), (std::vector<std::string>{"-plugin", "./" + path}));
    }
}

TEST_F(DesktopLink, ModalWaitsForTheApplicationAndNonModalDoesNot)
{
    for (bool modal : {true, false}) {
        SCOPED_TRACE(modal ? "modal" : "not modal");
        TestHome home;
        Installed installed;
        home.writeSettings({{"ProgramPath", installed.programPath}, {"Version", "1.5"}});
        // The held program keeps running until release, so the test sees whether startHuemill
        // returns before the program ends.
        installed.app.hold();
        std::atomic<bool> returned{false};
        std::thread launch([&] {
            startHuemill("", modal);
            returned = true;
        });
        ASSERT_TRUE(installed.app.waitForCalls(1));
        if (!modal) {
            // Returning is up to the launching thread's scheduling: give it time, never the app.
            EXPECT_TRUE(waitUntil([&returned] { return returned.load(); }));
        }
        // A modal launch has not returned while the program is held; a non-modal one has.
        EXPECT_NE(returned.load(), modal);
        installed.app.release();
        // Joining before the next case keeps its thread from outliving this case's home and
        // program.
        launch.join();
        EXPECT_TRUE(returned);
        ASSERT_TRUE(installed.app.waitForExits(1));
    }
}

TEST_F(DesktopLink, ProgramThatCannotStartLaunchesNothing)
{
    // A ProgramPath that does not exist fails in both modes and shows no box.
    TestHome home({{"ProgramPath", "/nonexistent/HuemillMac"}, {"Version", "1.5"}});
    ScriptedDesktop desktop;
    EXPECT_FALSE(startHuemill("", true));
    EXPECT_FALSE(startHuemill("", false));
    EXPECT_TRUE(desktop.messageBoxes().empty());
}

}  // namespace
