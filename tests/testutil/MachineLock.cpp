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

}  // namespace

MachineLock::MachineLock(const std::string& name, Mode mode) : name(name)
{
    {
        // A second lock of the same file from one process would wait for the first for ever.
        std::lock_guard<std::mutex> guard(heldMutex);
        if (!held.insert(name).second)
            throw std::logic_error(name + " is already held by this process");
    }
    const std::string path = std::string(huemillTempDir()) + name;
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        forget();
        throw std::runtime_error("cannot open the lock file " + path);
    }
    int rc;
    while ((rc = ::flock(fd, mode == Mode::Shared ? LOCK_SH : LOCK_EX)) != 0 && errno == EINTR) {
    }
    if (rc != 0) {
        ::close(fd);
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
