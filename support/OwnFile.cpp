#include "support/OwnFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <set>
#include <system_error>

#include "support/Log.h"

namespace {

int openFlags(OwnFileAccess access)
{
    const int always = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    switch (access) {
    case OwnFileAccess::Read: return O_RDONLY | always;
    case OwnFileAccess::ReadWrite: return O_RDWR | O_CREAT | always;
    case OwnFileAccess::Rewrite: return O_WRONLY | O_CREAT | always;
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

// Why the open file must not be used; empty when it may. Narrows a file of ours to 0600.
std::string whyRefused(int fd)
{
    struct stat info;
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
    const mode_t permissions = info.st_mode & 07777;
    if ((permissions & ~mode_t(0600)) != 0 && ::fchmod(fd, permissions & 0600) != 0)
        return "its permissions cannot be narrowed to 0600: " + errorText(errno);
    // Opened without waiting; reads and writes may wait as usual.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags == -1 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1)
        return "it cannot be set to blocking: " + errorText(errno);
    return {};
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

int openOwnFile(const std::string& path, OwnFileAccess access, RefusalReport report)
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

    std::string why = whyRefused(fd);
    if (why.empty() && access == OwnFileAccess::Rewrite && ::ftruncate(fd, 0) != 0)
        why = "it cannot be emptied: " + errorText(errno);
    if (!why.empty()) {
        ::close(fd);
        reportOnce(path, why, report);
        return -1;
    }
    return fd;
}
