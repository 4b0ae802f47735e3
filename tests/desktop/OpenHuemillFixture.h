#pragma once
// An instance in the test host linked to the stand-in desktop application: what the tests of
// "Open Huemill", "Get LUT from Huemill" and the watcher share. Every test here uses the real
// shared files (the fixture holds their lock) and launches a program.

#include <memory>
#include <string>

#include "effect/MemoryMappingFile.h"
#include "effect/SharedFileLayouts.h"
#include "tests/desktop/DesktopFixture.h"
#include "tests/effect/LutInstanceFixture.h"
#include "tests/testutil/MachineLock.h"
#include "tests/testutil/ThreadsNamed.h"

// Threads of this process that watch for the application's LUTs.
inline size_t watcherThreads() { return threadsNamed("huemill-watcher"); }

// The table the stand-in publishes: every entry inverts its input.
Lut invertingLut(int n);

// The takes of the application's LUTs (the plug-in's "Test" edit blocks) the host has seen end.
size_t takesEnded(testhost::TestHost& host);

class OpenHuemill : public LutInstanceTest {
protected:
    explicit OpenHuemill(testhost::HostConfig config = testhost::HostConfig()) : LutInstanceTest(std::move(config)) {}

    void SetUp() override;

    // An instance with its source connected, made after the settings name the stand-in.
    std::unique_ptr<testhost::Instance> connectedInstance(bool modal);

    static int numberOf(testhost::Instance& instance) { return plugin(instance).getPluginId(); }
    static std::string tmp(const std::string& name);

    // Taken after the shared files' lock (in LutInstanceTest), as every test that holds both.
    ApplicationProcessLock applicationProcess;
    TestHome home;
    StandInApplication app;
    MemoryMappingFile<LutMapping> lutFile{"$LutShared$", int(sizeof(LutMapping)), true, true};
    MemoryMappingFile<ImageMapping> imageFile{"$LutSharedImage$", int(sizeof(ImageMapping)), true, true};
};
