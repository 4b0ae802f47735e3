#pragma once

#include <string>

// Held by a test that uses what every process on the machine shares: the fixed files in the
// shared temporary folder, or processes found by their name. ctest's RESOURCE_LOCK orders the
// tests of one run only; runs from other build folders and worktrees take turns through a lock
// file beside the shared files, held for the life of the object.
class MachineLock
{
public:
    explicit MachineLock(const std::string& name);
    ~MachineLock();
    MachineLock(const MachineLock&) = delete;
    MachineLock& operator=(const MachineLock&) = delete;

private:
    int fd = -1;
};

// A process named like the desktop application stops every launch of it: tests that run such a
// process, or launch the application and expect it to start, hold this.
class ApplicationProcessLock : public MachineLock
{
public:
    ApplicationProcessLock() : MachineLock("huemill-application-process-test.lock") {}
};
