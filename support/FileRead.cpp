/*
 * Wraps read() so that an interruption by a signal restarts the call instead of failing.
 */
#include "support/FileRead.h"

#include <unistd.h>

#include <cerrno>

ssize_t readSome(int fd, void* to, std::size_t size)
{
    for (;;) {
        const ssize_t got = ::read(fd, to, size);
        if (got >= 0 || errno != EINTR)
            return got < 0 ? -1 : got;
    }
}
