/*
 * Tests the process helpers: runAndWait runs a program with an argument list and reports whether
 * it started, its exit code, its raw wait status and, optionally, its standard output.
 * startDetached runs a program without waiting and passes its exit code to a callback.
 * openWebAddress hands only web addresses to xdg-open. The programs are scripted copies placed on
 * PATH that record their arguments and follow a set exit code and output.
 */
#include "platform/Spawn.h"
#include "tests/testutil/WaitUntil.h"
#include "tests/testutil/ScriptedProgram.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <atomic>
#include <cerrno>

namespace {

using namespace huemill::platform;
using Args = std::vector<std::string>;

TEST(Spawn, ArgumentsArriveUnchangedAndNothingElseRuns)
{
    ScriptedProgram program("stand-in");
    ScratchDir work;
    // The marker appears only if some argument is run by a shell, whether through $(...), ;, & or
    // backquotes.
    const std::string marker = work.file("pwned");
    const Args args = {
        "-plugin",
        "/Users/me/My LUTs/it's \"warm\".cube",
        "$(touch " + marker + ")",
        "; touch " + marker,
        "a & touch " + marker + " &",
        "`touch " + marker + "`",
        "back\\ slash",
        "",
        "two\nlines",
        "caf\xc3\xa9 *?[",
    };
    // argv[0] names the program. The recorded call holds only the arguments after it, which must
    // match exactly, including the empty one, the newline and the non-ASCII bytes.
    Args argv = {"stand-in"};
    argv.insert(argv.end(), args.begin(), args.end());
    const RunResult result = runAndWait(argv);
    EXPECT_TRUE(result.started);
    EXPECT_EQ(result.exitCode, 0);
    ASSERT_EQ(program.calls().size(), 1u);
    EXPECT_EQ(program.calls()[0], args);
    EXPECT_FALSE(fileExists(marker));
}

TEST(Spawn, ExitCodeStatusAndOutput)
{
    ScriptedProgram program("stand-in");
    for (const int code : {0, 1, 3, 255}) {
        program.setExitCode(code);
        program.setOutput("/picked/path\n");
        // Without the capture flag, output is not collected and stays empty; exitCode agrees with
        // the status decoded by WEXITSTATUS.
        const RunResult plain = runAndWait({"stand-in"});
        EXPECT_EQ(plain.exitCode, code);
        EXPECT_TRUE(WIFEXITED(plain.status) && WEXITSTATUS(plain.status) == code);
        EXPECT_EQ(plain.output, "");
        const RunResult captured = runAndWait({"stand-in"}, true);
        EXPECT_EQ(captured.exitCode, code);
        EXPECT_EQ(captured.output, "/picked/path\n");
    }
    // A full path is started as it is, without a PATH search.
    const RunResult byPath = runAndWait({program.folder() + "/stand-in"});
    EXPECT_TRUE(byPath.started);
}

TEST(Spawn, ProgramsThatCannotRun)
{
    ScratchDir dir;
    writeFile(dir.file("not-executable"), "#!/bin/sh\nexit 0\n");
    // An empty argv, an empty name, a name not on PATH, a missing file and a file without execute
    // permission all fail to start: started is false, exitCode is -1, and startDetached returns
    // false.
    const Args cases[] = {
        {},
        {""},
        {"huemill-no-such-program"},
        {dir.file("missing")},
        {dir.file("not-executable")},
    };
    for (const Args& argv : cases) {
        const RunResult result = runAndWait(argv, true);
        EXPECT_FALSE(result.started) << (argv.empty() ? "(empty)" : argv[0]);
        EXPECT_EQ(result.exitCode, -1);
        EXPECT_FALSE(startDetached(argv));
    }
    // A program killed by a signal did start but has no exit code, so the result is -1.
    const RunResult killed = runAndWait({"/bin/sh", "-c", "kill -9 $$"});
    EXPECT_TRUE(killed.started);
    EXPECT_EQ(killed.exitCode, -1);
}

TEST(Spawn, DetachedProgramIsNotWaitedForAndIsReaped)
{
    ScriptedProgram program("stand-in");
    // hold keeps the program running until release, so a callback that has not yet run shows that
    // startDetached did not wait.
    program.hold();
    program.setExitCode(7);
    // -100 marks a callback that has not run yet.
    std::atomic<int> exitCode{-100};
    ASSERT_TRUE(startDetached({"stand-in", "-plugin", "/tmp/LutPresetSave.luc"},
                              [&exitCode](int code) { exitCode = code; }));
    ASSERT_TRUE(program.waitForCalls(1));
    EXPECT_EQ(exitCode, -100) << "still running";
    EXPECT_EQ(program.calls()[0], (Args{"-plugin", "/tmp/LutPresetSave.luc"}));

    program.release();
    // The callback runs once the program ends and receives its exit code, 7.
    EXPECT_TRUE(waitUntil([&exitCode] { return exitCode != -100; }));
    EXPECT_EQ(exitCode, 7);
    // Reaped: no child of this process is left, not even a zombie.
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    // ECHILD means no child is left to wait for.
    EXPECT_EQ(errno, ECHILD);
}

TEST(Spawn, OnlyWebAddressesAreOpened)
{
    // Only http and https addresses, in any letter case and with a host after the two slashes, are
    // opened. A leading space or dash, a single slash, an empty host and other schemes are
    // refused. An accepted address reaches xdg-open as its only argument.
    const struct {
        const char* address;
        bool opened;
    } cases[] = {
        {"https://luts.example.com/lut?id=12&x=$(id)", true},
        {"http://example.com", true},
        {"HTTPS://EXAMPLE.COM/", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com", false},
        {"/usr/bin/xterm", false},
        {" https://example.com", false},
        {"-https://example.com", false},
        {"https:/example.com", false},
        {"http://", false},
        {"https:///etc/passwd", false},
        {"http://?q=1", false},
        {"", false},
    };
    for (const auto& c : cases) {
        ScriptedProgram opener("xdg-open");
        EXPECT_EQ(openWebAddress(c.address), c.opened) << c.address;
        if (c.opened) {
            // Waiting for the opener to exit ensures its call is recorded before it is checked.
            ASSERT_TRUE(opener.waitForExits(1));
            EXPECT_EQ(opener.calls(), (std::vector<Args>{{c.address}}));
        } else {
            EXPECT_TRUE(opener.calls().empty()) << c.address;
        }
    }
}

} // namespace
