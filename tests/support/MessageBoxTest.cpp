/*
 * Tests showBox and showMessage, which show a message box by running zenity. Each case sets up a
 * Desktop whose scripted zenity records the arguments of each run and exits with a chosen code.
 * The tests check those arguments and the answer mapped from the exit code. They also check the
 * fallback to standard error when there is no display or no working zenity, and that a box shown
 * off the main thread returns at once.
 */
#include "support/MessageBox.h"
#include "tests/testutil/WaitUntil.h"
#include "tests/testutil/ScriptedProgram.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using Args = std::vector<std::string>;

int selection(BoxSelection s)
{
    // showBox returns an int, so expected selections are compared as ints.
    return static_cast<int>(s);
}

// A desktop to show boxes on, with zenity scripted.
struct Desktop {
    ScopedEnv display{"DISPLAY", ":99"};
    ScopedEnv wayland{"WAYLAND_DISPLAY", nullptr};
    ScriptedProgram zenity{"zenity"};
};

TEST(MessageBox, EveryButtonSetAndAnswer)
{
    const Args ok = {"--ok-label=OK"};
    const Args okCancel = {"--ok-label=OK", "--cancel-label=Cancel"};
    const Args yesNo = {"--ok-label=Yes", "--cancel-label=No"};
    const struct {
        BoxButtons buttons;
        int zenityExit;
        const char* kind;
        Args buttonArgs;
        BoxSelection expected;
    } cases[] = {
        {BoxButtons::OK, 0, "--error", ok, BoxSelection::OK},
        {BoxButtons::OK, 1, "--error", ok, BoxSelection::OK},  // closed: its one button
        {BoxButtons::OKCancel, 0, "--question", okCancel, BoxSelection::OK},
        {BoxButtons::OKCancel, 1, "--question", okCancel, BoxSelection::Cancel},
        {BoxButtons::YesNo, 0, "--question", yesNo, BoxSelection::Yes},
        {BoxButtons::YesNo, 1, "--question", yesNo, BoxSelection::No},
        {static_cast<BoxButtons>(3), 0, "--error", ok, BoxSelection::None},
        {static_cast<BoxButtons>(-1), 0, "--error", ok, BoxSelection::None},
        {static_cast<BoxButtons>(7), 1, "--error", ok, BoxSelection::None},
    };
    // Exit 0 answers the first button and exit 1 the second. With one button, either exit answers
    // OK. Button values outside the enum answer None but still produce an error box with an OK
    // label.
    for (const auto& c : cases) {
        // A fresh Desktop per case, so calls holds only this case's run.
        Desktop desktop;
        desktop.zenity.setExitCode(c.zenityExit);
        const int answer = showBox("the message", "The Caption", BoxStyle::Error, c.buttons);
        EXPECT_EQ(answer, selection(c.expected))
            << "buttons " << int(c.buttons) << ", zenity exit " << c.zenityExit;
        const auto calls = desktop.zenity.calls();
        ASSERT_EQ(calls.size(), 1u);
        // Argument order is kind, title, text, icon and --no-markup, followed by the button
        // labels.
        Args expectedArgs = {c.kind, "--title=The Caption", "--text=the message",
                             "--icon-name=dialog-error", "--no-markup"};
        expectedArgs.insert(expectedArgs.end(), c.buttonArgs.begin(), c.buttonArgs.end());
        EXPECT_EQ(calls[0], expectedArgs) << "buttons " << int(c.buttons);
    }
}

TEST(MessageBox, StyleChoosesTheKindAndIcon)
{
    const struct {
        BoxStyle style;
        const char* oneButtonKind;
        const char* icon;
    } cases[] = {
        {BoxStyle::Info, "--info", "--icon-name=dialog-information"},
        {BoxStyle::Warning, "--warning", "--icon-name=dialog-warning"},
        {BoxStyle::Error, "--error", "--icon-name=dialog-error"},
        {BoxStyle::Question, "--warning", "--icon-name=dialog-warning"},
        {static_cast<BoxStyle>(9), "--info", "--icon-name=dialog-information"},
    };
    // Index 0 is the kind and index 3 the icon. One-button Question boxes show as --warning and
    // unknown styles as Info, while every two-button box is --question with the style's icon.
    for (const auto& c : cases) {
        Desktop desktop;
        showBox("m", "c", c.style);
        showBox("m", "c", c.style, BoxButtons::YesNo);
        const auto calls = desktop.zenity.calls();
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[0][0], c.oneButtonKind) << int(c.style);
        EXPECT_EQ(calls[0][3], c.icon) << int(c.style);
        EXPECT_EQ(calls[1][0], "--question") << int(c.style);
        EXPECT_EQ(calls[1][3], c.icon) << int(c.style);
    }
}

TEST(MessageBox, ShowMessageIsACriticalBoxWithOneOkButton)
{
    Desktop desktop;
    showMessage("Error", "Huemill preferences not found.");
    const auto calls = desktop.zenity.calls();
    ASSERT_EQ(calls.size(), 1u);
    // showMessage gives an error box with one OK label.
    EXPECT_EQ(calls[0], (Args{"--error", "--title=Error", "--text=Huemill preferences not found.",
                              "--icon-name=dialog-error", "--no-markup", "--ok-label=OK"}));
}

TEST(MessageBox, TextReachesTheBoxUnchanged)
{
    const std::string texts[] = {
        "File /Volumes/My Disk/it's \"here\" not found",
        "$(touch pwned); rm -rf x & `id` | <b>bold</b> &amp;",
        "two\nlines\ttab",
        "",
    };
    for (const std::string& text : texts) {
        Desktop desktop;
        showMessage("Caption with <markup> & $HOME", text);
        const auto calls = desktop.zenity.calls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0][1], "--title=Caption with <markup> & $HOME");
        // Each text, including the empty one, must reach zenity as one argument, byte for byte.
        EXPECT_EQ(calls[0][2], "--text=" + text);
        // No file named pwned appears, so nothing in the text was run by a shell.
        EXPECT_FALSE(fileExists(desktop.zenity.folder() + "/pwned"));
    }
}

TEST(MessageBox, WithoutADisplayOrZenityTheBoxGoesToStandardError)
{
    struct Case {
        const char* display;
        bool zenityOnPath;
        int zenityExit;
    };
    const Case cases[] = {
        {nullptr, true, 0},  // no display: zenity is not even started
        {"", true, 0},
        {":99", false, 0},   // no zenity
        {":99", true, 255},  // zenity failed
    };
    for (const Case& c : cases) {
        ScopedEnv display("DISPLAY", c.display);
        ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
        ScriptedProgram zenity(c.zenityOnPath ? "zenity" : "not-zenity");
        // Without zenity, PATH holds only the scripted folder, where the program is named
        // not-zenity.
        ScopedEnv path("PATH", c.zenityOnPath ? (zenity.folder() + ":/usr/bin:/bin").c_str() : zenity.folder().c_str());
        zenity.setExitCode(c.zenityExit);

        testing::internal::CaptureStderr();
        const int answer = showBox("Disk full", "Error!", BoxStyle::Warning, BoxButtons::YesNo);
        const std::string written = testing::internal::GetCapturedStderr();

        // On standard error, the box answers its first button, Yes here.
        EXPECT_EQ(answer, selection(BoxSelection::Yes)) << "the first button answers";
        EXPECT_NE(written.find("Error!"), std::string::npos) << written;
        EXPECT_NE(written.find("Disk full"), std::string::npos) << written;
        // zenity runs only with a non-empty DISPLAY and with zenity on the PATH; a run that exits
        // 255 still counts as one run.
        const size_t expectedRuns = c.display && *c.display && c.zenityOnPath ? 1 : 0;
        EXPECT_EQ(zenity.calls().size(), expectedRuns);
    }
}

TEST(MessageBox, OffTheMainThreadTheBoxDoesNotWait)
{
    Desktop desktop;
    // hold keeps the scripted zenity running until release.
    desktop.zenity.hold();
    desktop.zenity.setExitCode(0);

    int answer = -1;
    std::thread([&] { answer = showBox("kernel failed", "Build Error", BoxStyle::Error, BoxButtons::YesNo); }).join();
    // The thread's showBox returns None without waiting for the box to close.
    EXPECT_EQ(answer, selection(BoxSelection::None));
    ASSERT_TRUE(desktop.zenity.waitForCalls(1));
    EXPECT_EQ(desktop.zenity.calls()[0][1], "--title=Build Error");

    // While that box is up, further ones from other threads go to standard error.
    testing::internal::CaptureStderr();
    std::thread([] { showMessage("Build Error", "again"); }).join();
    const std::string written = testing::internal::GetCapturedStderr();
    EXPECT_NE(written.find("again"), std::string::npos);
    // The second box never started zenity.
    EXPECT_EQ(desktop.zenity.calls().size(), 1u);

    // Once it is dismissed (and reaped, on a thread of its own), the next one is shown again.
    desktop.zenity.release();
    ASSERT_TRUE(desktop.zenity.waitForExits(1));
    testing::internal::CaptureStderr();
    // The first box is reaped on another thread, so the test retries showMessage until a second
    // run is recorded. Retries that come too early write to standard error, which is captured and
    // dropped.
    const bool shownAgain = waitUntil([&desktop] {
        std::thread([] { showMessage("Build Error", "later"); }).join();
        return desktop.zenity.calls().size() >= 2;
    });
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(shownAgain);
    EXPECT_EQ(desktop.zenity.calls()[1][2], "--text=later");
    // Waits for the second box to exit before the test ends.
    desktop.zenity.waitForExits(2);
}

} // namespace
