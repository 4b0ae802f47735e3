#include "tests/testutil/MachineLock.h"

#include "platform/TempDir.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <set>
#include <stdexcept>

namespace {

std::mutex heldMutex;
std::set<std::string> held;  // the lock files this process holds

// Opens a lock file in the shared temporary folder and locks it as asked; the descriptor, or -1.
int lockFile(const std::string& path, int operation)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    int rc;
    while ((rc = ::flock(fd, operation)) != 0 && errno == EINTR) {
    }
    if (rc != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

MachineLock::MachineLock(const std::string& name, Mode mode) : name(name)
{
    {
        // A second lock of the same file from one process would wait for the first for ever.
        std::lock_guard<std::mutex> guard(heldMutex);
        if (!held.insert(name).second)
            throw std::logic_error(name + " is already held by this process");
    }
    // Every holder passes a turnstile, held by an exclusive holder while it waits: new shared
    // holders then queue behind it, so it waits only for the ones already running, never for a
    // moment when no shared holder runs at all (which a busy suite may not give for minutes).
    const std::string path = std::string(huemillTempDir()) + name;
    const int turnstile = lockFile(path + ".turn", LOCK_EX);
    fd = turnstile < 0 ? -1 : lockFile(path, mode == Mode::Shared ? LOCK_SH : LOCK_EX);
    if (turnstile >= 0)
        ::close(turnstile);
    if (fd < 0) {
        forget();
        throw std::runtime_error("cannot lock " + path);
    }
}

MachineLock::~MachineLock()
{
    ::close(fd);
    forget();
}

void MachineLock::forget()
{
    std::lock_guard<std::mutex> guard(heldMutex);
    held.erase(name);
}
