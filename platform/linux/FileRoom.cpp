#include "platform/FileRoom.h"

#include <fcntl.h>

#include <cerrno>

namespace huemill {
namespace platform {

int reserveFileRoom(int fd, off_t offset, off_t length)
{
    if (length <= 0)
        return 0;
    // Allocates blocks (tmpfs: pages) for every hole in the range; where the file system cannot,
    // the C library writes a zero into each block that reads as zero.
    int error;
    do {
        error = ::posix_fallocate(fd, offset, length);
    } while (error == EINTR);
    return error;
}

} // namespace platform
} // namespace huemill
