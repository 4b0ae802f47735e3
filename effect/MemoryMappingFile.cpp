#include "effect/MemoryMappingFile.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>

#include "effect/DesktopLink.h"
#include "support/OwnFile.h"

namespace SharedFile {
namespace {

void reportFailure(const char* what, const std::string& path)
{
    std::fprintf(stderr, "MemoryMappingFile fail! %s%s\n", what, path.c_str());
    std::fflush(stderr);
}

void reportLine(const char* what)
{
    std::fprintf(stderr, "MemoryMappingFile fail! %s\n", what);
    std::fflush(stderr);
}

void closeDescriptor(int& fd)
{
    if (fd != -1) {
        ::close(fd);
        fd = -1;
    }
}

}  // namespace

void* open(const std::string& path, int length, bool writable, bool noLock, int& fd)
{
    // Another account's file at the name is refused here: it is never written, stretched or mapped.
    // A file of ours that others could read is replaced by a private copy of its first `length`
    // bytes (whatever others stretched it to), unless the user's application runs: it keeps the
    // file it mapped across exchanges, and a replacement would cut it off from every later frame.
    // Only such a file needs the answer, which reads every process's entry.
    const WideFile keep = writable && othersMayReachOwnFile(path) && isApplicationRunning() ? WideFile::NarrowInPlace
                                                                                            : WideFile::Replace;
    fd = openOwnFile(path, writable ? OwnFileAccess::ReadWrite : OwnFileAccess::Read,
                     RefusalReport::TraceLogAndStandardError, keep, length);
    if (fd < 0) {
        fd = -1;
        reportFailure("Could not open file:", path);
        return nullptr;
    }

    // Writing the last byte makes a new file exactly `length` bytes long and zero-filled; an
    // existing one keeps its content.
    if (writable) {
        if (::lseek(fd, static_cast<off_t>(length) - 1, SEEK_SET) == -1) {
            closeDescriptor(fd);
            reportFailure("Error calling lseek() to 'stretch' the file:", path);
            return nullptr;
        }
        if (::write(fd, "", 1) == -1) {
            closeDescriptor(fd);
            reportFailure("Error writing last byte of the file:", path);
            return nullptr;
        }
    }

    const int protection = writable ? PROT_READ | PROT_WRITE : PROT_READ;
    void* mapped = ::mmap(nullptr, static_cast<size_t>(length), protection, MAP_SHARED, fd, 0);
    if (mapped == MAP_FAILED) {
        closeDescriptor(fd);
        reportFailure("Error mapping file to buffer:", path);
        return nullptr;
    }

    if (!noLock && ::madvise(mapped, static_cast<size_t>(length), MADV_RANDOM) != 0 &&
        ::mlock(mapped, static_cast<size_t>(length)) != 0) {
        ::munmap(mapped, static_cast<size_t>(length));
        closeDescriptor(fd);
        reportFailure("Error in madvise or mlock:", path);
        return nullptr;
    }
    return mapped;
}

void close(void*& mapped, int& fd, int length, bool noLock)
{
    if (mapped != nullptr) {
        if (!noLock && ::munlock(mapped, static_cast<size_t>(length)) != 0)
            reportLine("ERROR in munlock");
        if (::munmap(mapped, static_cast<size_t>(length)) != 0)
            reportLine("ERROR in munmap");
        mapped = nullptr;
    }
    closeDescriptor(fd);
}

}  // namespace SharedFile
