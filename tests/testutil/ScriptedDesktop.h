#pragma once

#include <string>
#include <vector>

#include "tests/testutil/ScriptedProgram.h"

// The message boxes a scripted zenity was asked for, file dialogs left out: "title: text" each.
std::vector<std::string> messageBoxes(const ScriptedProgram& zenity);

// A display and a scripted zenity first on PATH, so dialogs and message boxes answer as told.
struct ScriptedDesktop {
    ScopedEnv display{"DISPLAY", ":99"};
    ScopedEnv wayland{"WAYLAND_DISPLAY", nullptr};
    ScriptedProgram zenity{"zenity"};

    // The message boxes shown so far: "title: text" each.
    std::vector<std::string> messageBoxes() const;
    // How often the file dialog was opened.
    int fileDialogs() const;
};
