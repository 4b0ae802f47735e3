#include "platform/FileRoom.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace huemill {
namespace platform {

int reserveFileRoom(int fd, off_t offset, off_t length)
{
    if (length <= 0)
        return 0;
    struct stat info;
    if (::fstat(fd, &info) != 0)
        return errno;
    // APFS and HFS+ have no call that allocates the holes inside a file: a block is allocated by
    // writing into it. A zero goes into every block whose first byte in the range reads as zero
    // (a hole reads so), so content already there stays.
    const off_t block = std::max<off_t>(info.st_blksize, 512);
    const off_t end = offset + length;
    for (off_t at = offset - offset % block; at < end; at += block) {
        const off_t where = std::max(at, offset);
        char byte = 0;
        ssize_t done = 0;
        if (where < info.st_size) {
            do {
                done = ::pread(fd, &byte, 1, where);
            } while (done < 0 && errno == EINTR);
            if (done < 0)
                return errno;
            if (done == 1 && byte != 0)
                continue;
        }
        byte = 0;
        do {
            done = ::pwrite(fd, &byte, 1, where);
        } while (done < 0 && errno == EINTR);
        if (done != 1)
            return done < 0 ? errno : ENOSPC;
    }
    return 0;
}

} // namespace platform
} // namespace huemill
