#include "support/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

RegularFileReader::RegularFileReader(const std::string& path)
{
    // Looked at before opening, so that no device is ever opened; checked again on the
    // descriptor, for a name that was swapped in between.
    struct stat info;
    if (path.empty() || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return;
    const int opened = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (opened < 0)
        return;
    if (::fstat(opened, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0) {
        ::close(opened);
        return;
    }
    fd = opened;
    left = std::uint64_t(info.st_size);
}

RegularFileReader::~RegularFileReader()
{
    if (fd >= 0)
        ::close(fd);
}

std::size_t RegularFileReader::read(char* to, std::size_t size)
{
    if (fd < 0 || left == 0)
        return 0;
    const std::size_t wanted = std::size_t(std::min<std::uint64_t>(size, left));
    for (;;) {
        const ssize_t got = ::read(fd, to, wanted);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            left = 0;  // an error or a file cut short ends it
            return 0;
        }
        left -= std::uint64_t(got);
        return std::size_t(got);
    }
}
