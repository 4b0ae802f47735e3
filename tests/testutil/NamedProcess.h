#pragma once

#include "tests/testutil/ScratchDir.h"

#include <sys/types.h>

#include <string>

// A copy of sleep under another name in dir, running until stopped or the object goes; pid() is
// -1 when it could not be started.
class NamedProcess
{
public:
    NamedProcess(const ScratchDir& dir, const std::string& name);
    // Run under the real and effective user id owner (needs root; dir is opened to everyone).
    NamedProcess(const ScratchDir& dir, const std::string& name, uid_t owner);
    ~NamedProcess();
    NamedProcess(const NamedProcess&) = delete;
    NamedProcess& operator=(const NamedProcess&) = delete;

    void stop();
    pid_t pid() const { return id; }

private:
    void waitForItsName(const std::string& program);

    pid_t id = -1;
};
