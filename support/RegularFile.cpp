#include "support/RegularFile.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/RegularFileOpen.h"

RegularFileReader::RegularFileReader(const std::string& path)
{
    std::uint64_t size = 0;
    fd = huemill::platform::openRegularFileToRead(path, size);
    if (fd >= 0)
        left = size;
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
