#include "effect/MemoryMappingFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "effect/DesktopLink.h"
#include "platform/FileRoom.h"
#include "support/Log.h"
#include "support/OwnFile.h"

namespace SharedFile {

struct Mapping {
    void* address;
    size_t length;
    dev_t device;
    ino_t inode;
    bool writable;
    bool noLock;
    int holders;
};

namespace {

// The mappings the process holds. Made once and never destroyed: a host may exit while
// instances still hold theirs.
struct Registry {
    std::mutex mutex;
    std::vector<Mapping*> mappings;
};

Registry& registry()
{
    static Registry* const mappings = new Registry;
    return *mappings;
}

void reportLine(const std::string& line)
{
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    OFX::Log::print("%s", line.c_str());
}

void reportFailure(const char* what, const std::string& path)
{
    reportLine(std::string("MemoryMappingFile fail! ") + what + path);
}

void reportNoRoom(const std::string& path, const std::string& why)
{
    reportLine("MemoryMappingFile fail! Error reserving room in the file:" + path + " (" + why + ")");
}

bool isWantOfRoom(int error)
{
    return error == ENOSPC || error == EDQUOT || error == EFBIG;
}

Use useAfter(int error)
{
    return isWantOfRoom(error) ? Use::NoRoom : Use::Unusable;
}

// Reserves [offset, offset + bytes) of the open file, whose size is size.
int reserveRange(int fd, off_t size, size_t offset, size_t bytes)
{
    const off_t end = off_t(offset + bytes);
    // A range past the file's end would grow it: never past the file-size limit (SIGXFSZ).
    if (end > size && !fileSizeLimitAllows(end))
        return EFBIG;
    return huemill::platform::reserveFileRoom(fd, off_t(offset), off_t(bytes));
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd(fd) {}
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd; }

private:
    int fd;
};

// The file at path made `length` bytes long and room reserved for its head. Use::Ready, or why
// not (told).
Use prepare(const std::string& path, int fd, int length, size_t headerBytes, struct stat& info)
{
    if (::fstat(fd, &info) != 0) {
        reportFailure("Could not fstat file:", path);
        return Use::Unusable;
    }
    if (::lseek(fd, off_t(length) - 1, SEEK_SET) == -1) {
        reportFailure("Error calling lseek() to 'stretch' the file:", path);
        return Use::Unusable;
    }
    // Made its size without touching a page: the file stays sparse, and an instance that never
    // uses the link takes no room beyond its words.
    if (info.st_size < off_t(length)) {
        const int error = !fileSizeLimitAllows(length) ? EFBIG : ::ftruncate(fd, off_t(length)) != 0 ? errno : 0;
        if (error != 0) {
            reportFailure("Error writing last byte of the file:", path);
            return useAfter(error);
        }
        info.st_size = off_t(length);
    }
    const int error = reserveRange(fd, info.st_size, 0, std::min(headerBytes, size_t(length)));
    if (error != 0) {
        reportNoRoom(path, std::strerror(error));
        return useAfter(error);
    }
    return Use::Ready;
}

Mapping* heldOrNew(const std::string& path, int fd, const struct stat& info, int length, bool writable,
                   bool noLock)
{
    Registry& known = registry();
    std::lock_guard<std::mutex> hold(known.mutex);
    for (Mapping* m : known.mappings)
        if (m->device == info.st_dev && m->inode == info.st_ino && m->length == size_t(length) &&
            m->writable == writable && m->noLock == noLock) {
            ++m->holders;
            return m;
        }

    const int protection = writable ? PROT_READ | PROT_WRITE : PROT_READ;
    void* mapped = ::mmap(nullptr, size_t(length), protection, MAP_SHARED, fd, 0);
    if (mapped == MAP_FAILED) {
        reportFailure("Error mapping file to buffer:", path);
        return nullptr;
    }
    if (!noLock && ::madvise(mapped, size_t(length), MADV_RANDOM) != 0 && ::mlock(mapped, size_t(length)) != 0) {
        ::munmap(mapped, size_t(length));
        reportFailure("Error in madvise or mlock:", path);
        return nullptr;
    }
    Mapping* made = new Mapping{mapped, size_t(length), info.st_dev, info.st_ino, writable, noLock, 1};
    known.mappings.push_back(made);
    return made;
}

}  // namespace

Mapping* acquire(const std::string& path, int length, size_t headerBytes, bool writable, bool noLock, Use& why)
{
    why = Use::Unusable;
    // A file that could not be made its size under the file-size limit is not even created: an
    // empty file at the name is no use to the application either.
    struct stat info;
    if (writable && length > 0 && !fileSizeLimitAllows(length) && ::lstat(path.c_str(), &info) != 0) {
        reportFailure("Error writing last byte of the file:", path);
        why = Use::NoRoom;
        return nullptr;
    }

    // Another account's file at the name is refused here: it is never written, stretched or mapped.
    // A file of ours that others could read is replaced by a private copy of its first `length`
    // bytes (whatever others stretched it to), unless the user's application runs: it keeps the
    // file it mapped across exchanges, and a replacement would cut it off from every later frame.
    // Only such a file needs the answer, which reads every process's entry.
    const WideFile keep = writable && othersMayReachOwnFile(path) && isApplicationRunning() ? WideFile::NarrowInPlace
                                                                                            : WideFile::Replace;
    const Descriptor fd(openOwnFile(path, writable ? OwnFileAccess::ReadWrite : OwnFileAccess::Read,
                                    RefusalReport::TraceLogAndStandardError, keep, length));
    if (fd.get() < 0) {
        reportFailure("Could not open file:", path);
        return nullptr;
    }
    if (writable) {
        why = prepare(path, fd.get(), length, headerBytes, info);
        if (why != Use::Ready)
            return nullptr;
    } else if (::fstat(fd.get(), &info) != 0) {
        reportFailure("Could not fstat file:", path);
        return nullptr;
    }

    Mapping* mapping = heldOrNew(path, fd.get(), info, length, writable, noLock);
    why = mapping ? Use::Ready : Use::Unusable;
    return mapping;
}

void release(Mapping*& mapping)
{
    if (!mapping)
        return;
    Mapping* last = nullptr;
    {
        Registry& known = registry();
        std::lock_guard<std::mutex> hold(known.mutex);
        if (--mapping->holders == 0) {
            known.mappings.erase(std::find(known.mappings.begin(), known.mappings.end(), mapping));
            last = mapping;
        }
    }
    mapping = nullptr;
    if (!last)
        return;
    if (!last->noLock && ::munlock(last->address, last->length) != 0)
        reportLine("MemoryMappingFile fail! ERROR in munlock");
    if (::munmap(last->address, last->length) != 0)
        reportLine("MemoryMappingFile fail! ERROR in munmap");
    delete last;
}

void* address(const Mapping& mapping)
{
    return mapping.address;
}

Use reserve(const Mapping& mapping, const std::string& path, const std::vector<Range>& ranges)
{
    if (!mapping.writable)
        return Use::Unusable;
    // No descriptor is kept with the mapping: the file is opened again by its name, and used
    // only while it is still the file mapped.
    const Descriptor fd(::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat info;
    if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0) {
        reportNoRoom(path, std::strerror(errno));
        return Use::Unusable;
    }
    if (info.st_dev != mapping.device || info.st_ino != mapping.inode) {
        reportNoRoom(path, "another file stands at its name now");
        return Use::Unusable;
    }
    for (const Range& range : ranges) {
        const int error = reserveRange(fd.get(), info.st_size, range.offset, range.bytes);
        if (error != 0) {
            reportNoRoom(path, std::strerror(error));
            return useAfter(error);
        }
    }
    return Use::Ready;
}

}  // namespace SharedFile
