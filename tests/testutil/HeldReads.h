#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Every read of one file held by the kernel until the test releases it, as reads from a share
// whose server went away are held: a read that starts waits inside read() itself. Built on
// fanotify's access permission events, which need CAP_SYS_ADMIN; available() is false without.
class HeldReads {
public:
    explicit HeldReads(const std::string& path);
    ~HeldReads();  // releases
    HeldReads(const HeldReads&) = delete;
    HeldReads& operator=(const HeldReads&) = delete;

    bool available() const { return fanotify >= 0; }
    // Whether a read of the file waits now.
    bool holding();
    // Waits until a read is held, or `seconds` have passed (a bound against a broken test).
    bool waitForHeldRead(int seconds = 60);
    // Lets the held reads and every later one go.
    void release();
    // The reads of the file begun so far, held or let go (each read() call counts).
    std::size_t reads();

private:
    void answer();
    void allow(int eventFd);

    int fanotify = -1;
    int wake[2] = {-1, -1};
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<int> held;  // the events of the reads that wait
    bool released = false;
    std::size_t begun = 0;
    std::thread answering;
};
