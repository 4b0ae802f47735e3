#include "support/SettingsTurn.h"

#include "support/Log.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using Deadline = std::chrono::steady_clock::time_point;

constexpr int waitSeconds = 5;

// Whether a thread of this process has its turn: a flag under a mutex rather than a mutex held
// through the turn, so that a wait for it ends at a deadline.
struct ThreadTurns {
    std::mutex mutex;
    std::condition_variable given;
    bool taken = false;
};

ThreadTurns& threadTurns()
{
    // Never destroyed: settings may still be used while the process exits.
    static ThreadTurns* turns = new ThreadTurns;
    return *turns;
}

bool takeThreadTurn(Deadline deadline)
{
    ThreadTurns& turns = threadTurns();
    std::unique_lock<std::mutex> lock(turns.mutex);
    if (!turns.given.wait_until(lock, deadline, [&turns] { return !turns.taken; }))
        return false;
    turns.taken = true;
    return true;
}

void giveThreadTurn()
{
    ThreadTurns& turns = threadTurns();
    {
        std::lock_guard<std::mutex> lock(turns.mutex);
        turns.taken = false;
    }
    turns.given.notify_one();
}

// flock has no timed wait, and a blocking one ends early only at a signal, which a plug-in cannot
// own in its host's process. So the lock is tried without blocking, with sleeps that grow from
// 1 ms to 32 ms between tries: a few dozen wake-ups a second at most, no spinning, and a lock let
// go is taken at most one sleep late.
bool lockBy(int fd, Deadline deadline, bool& timedOut)
{
    auto pause = std::chrono::milliseconds(1);
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return false;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            timedOut = true;
            return false;
        }
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, std::chrono::milliseconds(32));
    }
}

} // namespace

SettingsTurn::SettingsTurn(const std::string& lockPath)
{
    const Deadline deadline = std::chrono::steady_clock::now() + std::chrono::seconds(waitSeconds);
    threadTurn = takeThreadTurn(deadline);
    bool timedOut = !threadTurn;
    if (threadTurn) {
        fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        locked = fd >= 0 && lockBy(fd, deadline, timedOut);
    }
    OFX::Log::warning(timedOut, "No turn at %s within %d s: the settings file is left as it is", lockPath.c_str(),
                      waitSeconds);
}

SettingsTurn::~SettingsTurn()
{
    if (locked)
        ::flock(fd, LOCK_UN);
    if (fd >= 0)
        ::close(fd);
    if (threadTurn)
        giveThreadTurn();
}
