/*
 * Reads and writes the preset files only through openOwnFile, and takes each size from fstat on
 * the same descriptor that is then read, so the size and the content agree.
 */
#include "effect/PresetFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "support/FileRead.h"
#include "support/Log.h"
#include "support/OwnFile.h"

namespace {

// The largest 32-bit count doubles as the answer for a size that is not known, so no real file may
// report it.
constexpr uint32_t kUnknownSize = 4294967295u;

// Size of an open file; false for a size beyond a 32-bit count.
bool sizeOfOpenFile(int fd, uint32_t& size)
{
    struct stat info;
    // A negative size, or one of 4,294,967,295 bytes or more, is refused, so kUnknownSize never
    // stands for a real size.
    if (::fstat(fd, &info) != 0 || info.st_size < 0 ||
        static_cast<unsigned long long>(info.st_size) >= kUnknownSize)
        return false;
    size = static_cast<uint32_t>(info.st_size);
    return true;
}

}  // namespace

uint32_t filesize(const char* path)
{
    const int fd = openOwnFile(path, OwnFileAccess::Read);
    if (fd < 0)
        return kUnknownSize;
    uint32_t size = kUnknownSize;
    if (!sizeOfOpenFile(fd, size))
        size = kUnknownSize;
    ::close(fd);
    return size;
}

char* ReadAllBytes(const char* path, uint32_t* size)
{
    const int fd = openOwnFile(path, OwnFileAccess::Read);
    if (fd < 0)
        return nullptr;
    uint32_t wanted = 0;
    if (!sizeOfOpenFile(fd, wanted)) {
        ::close(fd);
        return nullptr;
    }
    // At least one byte is allocated, so an empty file still gives a buffer and null keeps meaning
    // failure.
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[wanted == 0 ? 1 : wanted]);
    if (!buffer) {
        ::close(fd);
        return nullptr;
    }
    uint32_t done = 0;
    while (done < wanted) {
        const ssize_t got = readSome(fd, buffer.get() + done, wanted - done);
        if (got < 0) {
            // errno is saved before close can change it.
            const int why = errno;
            ::close(fd);
            OFX::Log::error(true, "Could not read %s: %s", path, std::strerror(why));
            return nullptr;
        }
        if (got == 0)
            break;  // the file shrank meanwhile: keep what is there
        done += static_cast<uint32_t>(got);
    }
    ::close(fd);
    std::printf("%u\n", done);
    std::fflush(stdout);
    if (size)
        *size = done;
    return buffer.release();
}

bool writePrivateFile(const std::string& path, const void* data, size_t size)
{
    const int fd = openOwnFile(path, OwnFileAccess::Rewrite);
    if (fd < 0)
        return false;
    const bool whole = writeAllAt(fd, data, size, 0);
    // close is checked too: the result is true only when the whole write and the close both
    // succeeded.
    return ::close(fd) == 0 && whole;
}
