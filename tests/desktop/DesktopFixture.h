#pragma once
// What the desktop-link tests share: a home folder with the settings file of the desktop
// application, and a stand-in for the application itself.

#include <map>
#include <string>
#include <vector>

#include "tests/testutil/ScriptedDesktop.h"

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

// The stand-in desktop application (tests/desktop/DesktopStandIn.cpp), installed in a folder of
// its own as "huemill-app": its instructions and findings live beside it.
class StandInApplication {
public:
    StandInApplication();

    const std::string& programPath() const { return program; }

    // Publish a LUT of edge n that inverts its input, for the frame's instance or for pluginId.
    void publishLut(int n, float inputMin, float inputMax, const std::string& title, int pluginId = -1);
    // Save these bytes as the instance's preset file before the LUT.
    void savePreset(const std::string& bytes);
    // Keep running until released, that is until the hold file is gone.
    void hold();
    void release();
    std::string holdFile() const;

    // Waits (up to a minute) until count runs have ended.
    bool waitForRuns(size_t count = 1) const;
    // The arguments after the program name of its last run; empty when it never ran.
    std::vector<std::string> arguments() const;
    // What its last run found and did: "done" or what went wrong; "" when it never ran.
    std::string status() const;
    std::string frameHeader() const;
    std::string frameBytes() const;
    std::string handedOverFile() const;
    // How many runs have ended.
    size_t runs() const;

private:
    ScratchDir dir;
    std::string program;
};
