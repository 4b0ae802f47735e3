#pragma once

#include <string>

// Held by a test that uses what every process on the machine shares: the fixed files in the
// shared temporary folder, or processes found by their name. ctest's RESOURCE_LOCK orders the
// tests of one run only; runs from other build folders and worktrees take turns through a lock
// file beside the shared files, held for the life of the object. Shared holders run beside each
// other; an exclusive holder runs alone, once the shared holders running when it came have ended
// (later ones wait for it). A process holds each lock once at a time: a second holder in the same
// process is refused (it would wait for the first for ever).
class MachineLock
{
public:
    enum class Mode { Shared, Exclusive };

    MachineLock(const std::string& name, Mode mode);
    ~MachineLock();
    MachineLock(const MachineLock&) = delete;
    MachineLock& operator=(const MachineLock&) = delete;

private:
    void forget();

    std::string name;
    int fd = -1;
};

// A process named like the desktop application stops every launch of it: tests that run such a
// process, or launch the application and expect it to start, hold this.
class ApplicationProcessLock : public MachineLock
{
public:
    ApplicationProcessLock() : MachineLock("huemill-application-process-test.lock", Mode::Exclusive) {}
};

// The two files that every instance of the plug-in maps in the shared temporary folder, and the
// preset files beside them. A new instance takes (and clears) a preset the image file announces,
// so a test that only makes instances holds this shared; a test that changes the files or depends
// on their content holds it exclusive.
class SharedFilesLock : public MachineLock
{
public:
    explicit SharedFilesLock(Mode mode) : MachineLock("huemill-shared-files-test.lock", mode) {}
};
