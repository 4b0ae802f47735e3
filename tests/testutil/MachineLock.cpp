#include "tests/testutil/MachineLock.h"

#include "platform/TempDir.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

MachineLock::MachineLock(const std::string& name)
{
    const std::string path = std::string(huemillTempDir()) + name;
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        throw std::runtime_error("cannot open the lock file " + path);
    int rc;
    while ((rc = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
    }
    if (rc != 0) {
        ::close(fd);
        throw std::runtime_error("cannot lock " + path);
    }
}

MachineLock::~MachineLock()
{
    ::close(fd);
}
