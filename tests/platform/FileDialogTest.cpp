/*
 * Tests the file dialog functions that run zenity, using a scripted zenity that records its
 * arguments and returns a chosen exit code and output. Desktop provides an X display with no
 * Wayland and installs that program. Each case builds its own Desktop, so the settings and
 * recorded calls start fresh. The tests cover parsing filter lists, mapping zenity's exit code and
 * output to a result and path, the arguments built, and the errors raised without a display,
 * without zenity or without an output pointer.
 */
#include "platform/FileDialog.h"
#include "platform/FileFilters.h"
#include "tests/testutil/ScriptedProgram.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using Args = std::vector<std::string>;

// An X display set, Wayland unset, and a scripted zenity to record calls.
struct Desktop {
    ScopedEnv display{"DISPLAY", ":99"};
    ScopedEnv wayland{"WAYLAND_DISPLAY", nullptr};
    ScriptedProgram zenity{"zenity"};
};

// The path handed back, freed; "(none)" when none was.
std::string take(nfdchar_t* path)
{
    if (!path)
        return "(none)";
    std::string text = path;
    // The returned path belongs to the caller, who frees it with free.
    std::free(path);
    return text;
}

// Semicolons separate groups and commas separate extensions within a group. Empty pieces are
// dropped, so ";;cube,,3dl;" gives one group, and an empty or null list gives none.
TEST(FileFilters, GroupsAndExtensions)
{
    const struct {
        const char* list;
        std::vector<std::vector<std::string>> groups;
    } cases[] = {
        {"3dl;cube;", {{"3dl"}, {"cube"}}},
        {"png,jpg;pdf", {{"png", "jpg"}, {"pdf"}}},
        {";;cube,,3dl;", {{"cube", "3dl"}}},
        {"", {}},
        {nullptr, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(huemill::platform::parseFilterList(c.list), c.groups) << (c.list ? c.list : "(null)");
}

TEST(FileDialog, OpenDialogAnswers)
{
    // Exit 0 with output is success, with the trailing newline dropped. Exit 1 is cancel. Exit 0
    // with no output, or any other exit code, is an error even when a path was printed.
    const struct {
        int zenityExit;
        const char* output;
        nfdresult_t result;
        const char* path;
    } cases[] = {
        {0, "/Users/me/My LUTs/warm & cold.cube\n", NFD_OKAY, "/Users/me/My LUTs/warm & cold.cube"},
        {0, "/no/line/end.3dl", NFD_OKAY, "/no/line/end.3dl"},
        {1, "", NFD_CANCEL, "(none)"},
        {0, "", NFD_ERROR, "(none)"},
        {5, "", NFD_ERROR, "(none)"},
        {255, "/x.cube\n", NFD_ERROR, "(none)"},
    };
    for (const auto& c : cases) {
        Desktop desktop;
        desktop.zenity.setExitCode(c.zenityExit);
        desktop.zenity.setOutput(c.output);
        nfdchar_t* path = nullptr;
        EXPECT_EQ(NFD_OpenDialog("3dl;cube;", nullptr, &path), c.result) << c.zenityExit << " " << c.output;
        EXPECT_EQ(take(path), c.path);
        // An error always leaves a message.
        if (c.result == NFD_ERROR) {
            EXPECT_STRNE(NFD_GetError(), "");
        }
        ASSERT_EQ(desktop.zenity.calls().size(), 1u);
        // The first filter offers all extensions together, then one filter per group. Each
        // extension is also matched by a bracket pattern, so cube becomes *.[cC][uU][bB][eE] and
        // matches any letter case.
        EXPECT_EQ(desktop.zenity.calls()[0],
                  (Args{"--file-selection", "--file-filter=*.3dl *.cube | *.3[dD][lL] *.[cC][uU][bB][eE]",
                        "--file-filter=*.3dl | *.3[dD][lL]", "--file-filter=*.cube | *.[cC][uU][bB][eE]"}));
    }
}

TEST(FileDialog, ArgumentsForFiltersAndFolders)
{
    // A default path gains one trailing slash, never two, and a null or empty one adds no
    // --filename. A null or empty filter list adds no filter, and the folder picker adds
    // --directory.
    const struct {
        const char* filterList;
        const char* defaultPath;
        bool folderPicker;
        Args args;
    } cases[] = {
        {"cube", "/Users/me/LUTs", false,
         {"--file-selection", "--file-filter=*.cube | *.[cC][uU][bB][eE]", "--filename=/Users/me/LUTs/"}},
        {nullptr, "/Users/me/LUTs/", false, {"--file-selection", "--filename=/Users/me/LUTs/"}},
        {"", "", false, {"--file-selection"}},
        {nullptr, nullptr, true, {"--file-selection", "--directory"}},
        {nullptr, "/Volumes/My Disk", true, {"--file-selection", "--directory", "--filename=/Volumes/My Disk/"}},
    };
    for (const auto& c : cases) {
        Desktop desktop;
        desktop.zenity.setOutput("/picked\n");
        nfdchar_t* path = nullptr;
        const nfdresult_t result = c.folderPicker ? NFD_PickFolder(c.defaultPath, &path)
                                                  : NFD_OpenDialog(c.filterList, c.defaultPath, &path);
        EXPECT_EQ(result, NFD_OKAY);
        EXPECT_EQ(take(path), "/picked");
        ASSERT_EQ(desktop.zenity.calls().size(), 1u);
        EXPECT_EQ(desktop.zenity.calls()[0], c.args);
    }
}

TEST(FileDialog, ErrorWithoutADisplayOrZenity)
{
    // With no display, or with a display but no zenity on PATH, either dialog fails, leaves the
    // out pointer null and sets a message.
    for (const bool display : {false, true}) {
        ScopedEnv displayEnv("DISPLAY", display ? ":99" : nullptr);
        ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
        ScriptedProgram other("not-zenity");
        // With a display but no zenity on PATH; without a display zenity is never tried.
        ScopedEnv path("PATH", display ? other.folder().c_str() : "/usr/bin:/bin");
        nfdchar_t* picked = nullptr;
        EXPECT_EQ(NFD_OpenDialog("3dl;cube;", nullptr, &picked), NFD_ERROR);
        EXPECT_EQ(NFD_PickFolder(nullptr, &picked), NFD_ERROR);
        EXPECT_EQ(picked, nullptr);
        EXPECT_STRNE(NFD_GetError(), "");
    }
    Desktop desktop;
    // A null out pointer is an error caught before zenity is run.
    EXPECT_EQ(NFD_OpenDialog("cube", nullptr, nullptr), NFD_ERROR);
    EXPECT_TRUE(desktop.zenity.calls().empty());
}

} // namespace
