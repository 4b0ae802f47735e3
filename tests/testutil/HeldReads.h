#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "tests/testutil/ReadPermissions.h"

// Every read of one file held by the kernel until the test releases it, as reads from a share
// whose server went away are held: a read that starts waits inside read() itself. Needs
// CAP_SYS_ADMIN (ReadPermissions); available() is false without.
class HeldReads {
public:
    explicit HeldReads(const std::string& path);
    ~HeldReads();  // releases
    HeldReads(const HeldReads&) = delete;
    HeldReads& operator=(const HeldReads&) = delete;

    bool available() const { return permissions.available(); }
    // Whether a read of the file waits now.
    bool holding();
    // Waits until a read is held, or `seconds` have passed (a bound against a broken test).
    bool waitForHeldRead(int seconds = 60);
    // Lets the held reads and every later one go.
    void release();
    // The reads of the file begun so far, held or let go (each read() call counts).
    std::size_t reads();

private:
    void hold(int question);

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<int> held;  // the questions of the reads that wait
    bool released = false;
    std::size_t begun = 0;
    ReadPermissions permissions;  // last: its thread stops before the rest goes
};

// Every read of one file from the n-th on (counting from 1) fails, as a share's reads fail once
// its server has gone away, or a disk's at a bad sector. Needs CAP_SYS_ADMIN; available() is
// false without.
class FailingReads {
public:
    FailingReads(const std::string& path, int firstFailing);
    bool available() const { return permissions.available(); }
    // Reads asked for so far, failed ones included.
    int reads() const;

private:
    void decide(int question);

    mutable std::mutex mutex;
    const int firstFailing;
    int count = 0;
    ReadPermissions permissions;
};
