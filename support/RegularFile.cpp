/*
 * Opens the file through the platform's regular-file open, which also reports its size, and counts
 * each read down from that size.
 */
#include "support/RegularFile.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/RegularFileOpen.h"
#include "support/FileRead.h"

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
    const ssize_t got = readSome(fd, to, std::size_t(std::min<std::uint64_t>(size, left)));
    if (got <= 0) {
        readError = got < 0 ? errno : 0;
        // With left at 0, every later read returns 0 at once. A file cut short leaves readError at
        // 0, so it ends like an ordinary end.
        left = 0;  // a failure, or a file cut short, ends the reading
        return 0;
    }
    left -= std::uint64_t(got);
    return std::size_t(got);
}
