#pragma once

#include "tests/testutil/ScratchDir.h"

#include <string>
#include <vector>

// Sets an environment variable for the life of the object (unset when value is null), then
// restores what was there.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, const char* value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name;
    std::string saved;
    bool had;
};

// A stand-in for a program the product starts (zenity, xdg-open, ...): a script of that name in a
// folder put first on PATH. Each run records its arguments, prints the scripted output, and
// exits with the scripted code; while held, runs wait until released (or this process ends).
class ScriptedProgram
{
public:
    explicit ScriptedProgram(const std::string& name);
    ~ScriptedProgram();

    void setExitCode(int code);
    void setOutput(const std::string& text);
    void hold();
    void release();

    // Arguments of every run so far (argv[0] left out), in the order the runs started.
    std::vector<std::vector<std::string>> calls() const;
    // Waits (up to a minute) until at least count runs have started.
    bool waitForCalls(size_t count) const;
    // Waits (up to a minute) until count runs have ended.
    bool waitForExits(size_t count) const;

    const std::string& folder() const { return dir.path(); }

private:
    ScratchDir dir;
    ScopedEnv* path = nullptr;
};
