/*
 * Reads the recorded zenity calls. Each call whose first argument is not --file-selection becomes
 * a "title: text" line built from its --title= and --text= arguments, and file dialogs are counted
 * by that first argument.
 */
#include "tests/testutil/ScriptedDesktop.h"

std::vector<std::string> messageBoxes(const ScriptedProgram& zenity)
{
    std::vector<std::string> boxes;
    for (const std::vector<std::string>& call : zenity.calls()) {
        std::string title, text;
        for (const std::string& arg : call) {
            // rfind at position 0 checks for a prefix.
            if (arg.rfind("--title=", 0) == 0)
                title = arg.substr(8);
            else if (arg.rfind("--text=", 0) == 0)
                text = arg.substr(7);
        }
        if (!call.empty() && call[0] != "--file-selection")
            boxes.push_back(title + ": " + text);
    }
    return boxes;
}

std::vector<std::string> ScriptedDesktop::messageBoxes() const
{
    return ::messageBoxes(zenity);
}

int ScriptedDesktop::fileDialogs() const
{
    int dialogs = 0;
    for (const std::vector<std::string>& call : zenity.calls())
        dialogs += !call.empty() && call[0] == "--file-selection";
    return dialogs;
}
