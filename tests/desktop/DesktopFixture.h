#pragma once
// What the desktop-link tests share: a home folder with the settings file of the desktop
// application, and a desktop whose message boxes are answered by a scripted zenity.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/testutil/ScriptedProgram.h"

// A temporary HOME. With settings, its settings file holds those values; without, it has none.
class TestHome {
public:
    TestHome();
    explicit TestHome(const std::map<std::string, std::string>& settings);

    std::string settingsFile() const;
    void writeSettings(const std::map<std::string, std::string>& settings);
    const ScratchDir& dir() const { return home; }

private:
    ScratchDir home;
    ScopedEnv env{"HOME", home.path().c_str()};
};

// Message boxes shown through a scripted zenity on a stand-in display.
class Desktop {
public:
    Desktop();
    // (title, text) of every box shown so far.
    std::vector<std::pair<std::string, std::string>> messages() const;

private:
    ScopedEnv display{"DISPLAY", ":99"};
    ScopedEnv wayland{"WAYLAND_DISPLAY", nullptr};
    ScriptedProgram zenity{"zenity"};
};
