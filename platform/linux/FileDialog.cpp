/*
 * Implements the NFD open-file and pick-folder calls on Linux by running zenity's file selection
 * and reading the chosen path from its standard output. The NFD filter list becomes --file-filter
 * arguments with patterns that ignore letter case. runSelection adds the starting folder, runs
 * zenity and hands back a malloc'd copy of the path. Each failure stores a message for the calling
 * thread, which NFD_GetError returns.
 */
#include "platform/FileDialog.h"

#include "platform/Display.h"
#include "platform/FileFilters.h"
#include "platform/Spawn.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace huemill::platform;

namespace {

// Kept per thread so that a dialog on one thread does not overwrite another thread's error. It is
// never cleared on success.
thread_local std::string lastError;

nfdresult_t fail(const char* why)
{
    lastError = why;
    return NFD_ERROR;
}

// "*.cube" matching any letter case, as the Apple panel does: "*.[cC][uU][bB][eE]".
std::string caseFreePattern(const std::string& extension)
{
    // Characters that are not letters stay as they are: "3dl" gives "*.3[dD][lL]".
    std::string pattern = "*.";
    for (const char c : extension) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (std::isalpha(u))
            pattern += std::string("[") + char(std::tolower(u)) + char(std::toupper(u)) + "]";
        else
            pattern += c;
    }
    return pattern;
}

// One filter "NAME | PATTERNS" for a set of extensions.
std::string filterArgument(const std::vector<std::string>& extensions)
{
    std::string name, patterns;
    for (const std::string& e : extensions) {
        // Example: {"cube","3dl"} gives "--file-filter=*.cube *.3dl | *.[cC][uU][bB][eE]
        // *.3[dD][lL]".
        name += (name.empty() ? "*." : " *.") + e;
        patterns += (patterns.empty() ? "" : " ") + caseFreePattern(e);
    }
    return "--file-filter=" + name + " | " + patterns;
}

// First every extension of the list together, then each group on its own.
void addFilters(std::vector<std::string>& args, const char* filterList)
{
    const auto groups = parseFilterList(filterList);
    std::vector<std::string> all;
    for (const auto& group : groups)
        all.insert(all.end(), group.begin(), group.end());
    // A list with no extensions adds no filter at all.
    if (all.empty())
        return;
    args.push_back(filterArgument(all));
    // A single group would only repeat the combined filter, so it gets no second entry.
    if (groups.size() > 1)
        for (const auto& group : groups)
            args.push_back(filterArgument(group));
}

nfdresult_t runSelection(std::vector<std::string> args, const nfdchar_t* defaultPath, nfdchar_t** outPath)
{
    if (!outPath)
        return fail("no place for the chosen path");
    if (!hasDisplay())
        return fail("no display to show the dialog on");
    if (defaultPath && *defaultPath) {
        // zenity opens in a folder only when the name ends with a separator.
        std::string folder = defaultPath;
        // Example: "/data/luts" becomes "--filename=/data/luts/".
        if (folder.back() != '/')
            folder += '/';
        args.push_back("--filename=" + folder);
    }
    RunResult result = runAndWait(args, true);
    if (!result.started)
        return fail("zenity could not be started");
    // Exit code 1 is zenity's cancel.
    if (result.exitCode == 1)
        return NFD_CANCEL;
    if (result.exitCode != 0)
        return fail("the file dialog failed");
    std::string& path = result.output;
    // Only one trailing newline is removed, so a name that ends in other whitespace stays whole.
    if (!path.empty() && path.back() == '\n')
        path.pop_back();
    if (path.empty())
        return fail("the file dialog gave no path");
    *outPath = static_cast<nfdchar_t*>(std::malloc(path.size() + 1));
    if (!*outPath)
        return fail("out of memory");
    std::memcpy(*outPath, path.c_str(), path.size() + 1);
    return NFD_OKAY;
}

} // namespace

nfdresult_t NFD_OpenDialog(const nfdchar_t* filterList, const nfdchar_t* defaultPath, nfdchar_t** outPath)
{
    std::vector<std::string> args = {"zenity", "--file-selection"};
    addFilters(args, filterList);
    return runSelection(args, defaultPath, outPath);
}

nfdresult_t NFD_PickFolder(const nfdchar_t* defaultPath, nfdchar_t** outPath)
{
    // Picking a folder takes no filters.
    return runSelection({"zenity", "--file-selection", "--directory"}, defaultPath, outPath);
}

const char* NFD_GetError(void)
{
    // The message stays empty until a call on this thread has failed.
    return lastError.c_str();
}
