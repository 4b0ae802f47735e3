#include "platform/RegularFileOpen.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace huemill {
namespace platform {

int openRegularFileToRead(const std::string& path, std::uint64_t& size)
{
    // An O_PATH descriptor names the file without opening it; what it names is checked, then that
    // same file, whatever stands at the name by now, is opened through its entry under /proc.
    const int named = ::open(path.c_str(), O_PATH | O_CLOEXEC);
    if (named < 0)
        return -1;
    struct stat looked;
    if (::fstat(named, &looked) != 0 || !S_ISREG(looked.st_mode)) {
        ::close(named);
        return -1;
    }
    char reopen[40];
    std::snprintf(reopen, sizeof reopen, "/proc/self/fd/%d", named);
    const int fd = ::open(reopen, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    ::close(named);
    if (fd < 0)
        return -1;
    struct stat opened;
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_dev != looked.st_dev ||
        opened.st_ino != looked.st_ino || opened.st_size < 0) {
        ::close(fd);
        return -1;
    }
    size = std::uint64_t(opened.st_size);
    return fd;
}

} // namespace platform
} // namespace huemill
