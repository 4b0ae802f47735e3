#include "support/OwnFile.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <limits>
#include <mutex>
#include <set>
#include <system_error>
#include <vector>

#include "support/Log.h"

namespace {

int openFlags(OwnFileAccess access)
{
    const int always = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    switch (access) {
    case OwnFileAccess::Read: return O_RDONLY | always;
    case OwnFileAccess::ReadWrite: return O_RDWR | O_CREAT | always;
    case OwnFileAccess::Rewrite: return O_RDWR | O_CREAT | always;
    }
    return O_RDONLY | always;
}

std::string errorText(int error)
{
    return std::error_code(error, std::generic_category()).message();
}

std::string whyNotOpened(int error)
{
    switch (error) {
    case ELOOP: return "it is a symbolic link";
    case EISDIR: return "it is a folder";
    case ENXIO: return "it is not a regular file";  // a FIFO nobody reads, a socket
    default: return "it cannot be opened: " + errorText(error);
    }
}

// Permissions beyond the owner's reading and writing: others may reach the file.
bool wide(mode_t mode)
{
    return (mode & 07777 & ~mode_t(0600)) != 0;
}

// Why the open file must not be used; empty when it may. Leaves what fstat told in info.
std::string whyRefused(int fd, struct stat& info)
{
    if (::fstat(fd, &info) != 0)
        return "it cannot be checked: " + errorText(errno);
    if (S_ISDIR(info.st_mode))
        return "it is a folder";
    if (!S_ISREG(info.st_mode))
        return "it is not a regular file";
    if (info.st_uid != ::geteuid())
        return "it belongs to another user";
    // Another name elsewhere could make a write here change a file of ours in another folder.
    if (info.st_nlink != 1)
        return "it has other names (hard links)";
    // Opened without waiting; reads and writes may wait as usual.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags == -1 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1)
        return "it cannot be set to blocking: " + errorText(errno);
    return {};
}

std::string narrow(int fd)
{
    struct stat info;
    if (::fstat(fd, &info) != 0 || ::fchmod(fd, info.st_mode & 0600) != 0)
        return "its permissions cannot be narrowed to 0600: " + errorText(errno);
    return {};
}

bool allZero(const char* bytes, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        if (bytes[i] != 0)
            return false;
    return true;
}

// A private file made in place of the open file at path, which others may read: an account that
// opened it while it was readable keeps reading that file, never what is written from now on.
// Made beside it and renamed over it, so the name never goes missing. It takes the old file's
// first `kept` bytes and is `length` bytes long. The new descriptor, or -1 with why.
int replaceWithPrivateFile(const std::string& path, int old, off_t kept, off_t length, std::string& why)
{
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        why = "others could read it and it cannot be replaced: " + errorText(errno);
        return -1;
    }
    why = copyFileContent(old, fd, kept, length);
    if (why.empty() && ::fchmod(fd, 0600) != 0)
        why = "its replacement cannot be made private: " + errorText(errno);
    if (why.empty() && ::rename(temporary.c_str(), path.c_str()) != 0)
        why = "others could read it and it cannot be replaced: " + errorText(errno);
    if (!why.empty()) {
        ::unlink(temporary.c_str());
        ::close(fd);
        return -1;
    }
    return fd;
}

void reportOnce(const std::string& path, const std::string& why, RefusalReport report)
{
    // Never destroyed: files may still be opened while the process exits.
    static std::mutex* toldMutex = new std::mutex;
    static std::set<std::string>* told = new std::set<std::string>;
    {
        std::lock_guard<std::mutex> lock(*toldMutex);
        if (!told->insert(path + '\n' + why).second)
            return;
    }
    const std::string line = "Refused to use " + path + ": " + why;
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    if (report == RefusalReport::TraceLogAndStandardError)
        OFX::Log::print("%s", line.c_str());
}

}  // namespace

off_t fileSizeLimit()
{
    constexpr off_t none = std::numeric_limits<off_t>::max();
    struct rlimit limit;
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= rlim_t(none))
        return none;
    return off_t(limit.rlim_cur);
}

bool fileSizeLimitAllows(off_t size)
{
    return size >= 0 && size <= fileSizeLimit();
}

std::string copyFileContent(int from, int to, off_t size, off_t length)
{
    if (!fileSizeLimitAllows(std::max(size, length)))
        return "its copy would pass the file size limit";
    std::vector<char> buffer(size_t(std::clamp<off_t>(size, 1, 1 << 20)));
    off_t offset = 0;
    while (offset < size) {
        const ssize_t got = ::pread(from, buffer.data(), size_t(std::min<off_t>(off_t(buffer.size()), size - offset)),
                                    offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return "it cannot be copied: " + errorText(errno);
        if (got == 0)
            break;
        if (!allZero(buffer.data(), size_t(got)) && !writeAllAt(to, buffer.data(), size_t(got), offset))
            return "its copy cannot be written: " + errorText(errno);
        offset += got;
    }
    if (::ftruncate(to, length) != 0)
        return "its copy cannot be sized: " + errorText(errno);
    return {};
}

bool writeAllAt(int fd, const void* data, size_t size, off_t offset)
{
    if (size > size_t(std::numeric_limits<off_t>::max() - offset) || !fileSizeLimitAllows(offset + off_t(size))) {
        errno = EFBIG;
        return false;
    }
    const char* bytes = static_cast<const char*>(data);
    size_t done = 0;
    while (done < size) {
        const ssize_t put = ::pwrite(fd, bytes + done, size - done, offset + off_t(done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        done += size_t(put);
    }
    return true;
}

bool othersMayReachOwnFile(const std::string& path)
{
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
           wide(info.st_mode);
}

int openOwnFile(const std::string& path, OwnFileAccess access, RefusalReport report, WideFile keep,
                off_t layoutSize)
{
    int fd;
    do {
        fd = ::open(path.c_str(), openFlags(access), 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int error = errno;
        if (!(access == OwnFileAccess::Read && error == ENOENT))
            reportOnce(path, whyNotOpened(error), report);
        return -1;
    }

    struct stat info;
    std::string why = whyRefused(fd, info);
    if (why.empty() && wide(info.st_mode)) {
        if (access == OwnFileAccess::Read || keep == WideFile::NarrowInPlace) {
            why = narrow(fd);
        } else {
            // Others may still write the old file: what it holds beyond our layout, or gains
            // after this look, is none of ours.
            const off_t length = access == OwnFileAccess::ReadWrite ? std::max<off_t>(layoutSize, 0) : 0;
            const int fresh = replaceWithPrivateFile(path, fd, std::min(info.st_size, length), length, why);
            if (fresh >= 0) {
                ::close(fd);
                fd = fresh;
            }
        }
    }
    if (why.empty() && access == OwnFileAccess::Rewrite && ::ftruncate(fd, 0) != 0)
        why = "it cannot be emptied: " + errorText(errno);
    if (!why.empty()) {
        ::close(fd);
        reportOnce(path, why, report);
        return -1;
    }
    return fd;
}
