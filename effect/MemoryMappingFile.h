#pragma once
// A file in the shared temporary folder, `length` bytes long and mapped shared for reading and
// writing, seen as one T. Every instance of the plug-in and the desktop application map the same
// file; the file outlives the object and is never deleted here.
//
// The file is sparse and its file system may be full: a page is touched only once room for it is
// reserved, since touching a page without room ends the process (SIGBUS). Mapping reserves the
// words at the head of T (T::kHeaderBytes); whoever touches more reserves it first (reserve()).
// The objects of a process that map the same file share one mapping of it, and no descriptor
// stays open, so a host's descriptors and address space do not grow with its instances.

#include <atomic>
#include <cstddef>
#include <initializer_list>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/TempDir.h"

namespace SharedFile {

// Whether a shared file can be used, and why not.
enum class Use {
    Ready,
    NoRoom,    // its file system has no room, a quota or the file-size limit stops it
    Unusable,  // it cannot be opened, checked or mapped, or another file stands at its name now
};

// A mapping of one file, held by every object of the process that maps that file.
struct Mapping;

// Opens path (creating it 0600; only a regular file of our own, never through a link, see
// support/OwnFile.h), makes it `length` bytes long when writable and shorter, reserves room for
// its first headerBytes, and holds the process's mapping of that file, made when none is held.
// A file that would grow past the file-size limit is not created or grown. Failures are told on
// standard error and in the trace log as "MemoryMappingFile fail! ..." and give null, with why.
Mapping* acquire(const std::string& path, int length, std::size_t headerBytes, bool writable, bool noLock,
                 Use& why);
// Lets go of one hold; the last one unmaps. Safe on null.
void release(Mapping*& mapping);
void* address(const Mapping& mapping);

struct Range {
    std::size_t offset;
    std::size_t bytes;
};
// Reserves room for the ranges of the mapped file through the file at path, which must still be
// that file. Refusals are told as acquire's.
Use reserve(const Mapping& mapping, const std::string& path, const std::vector<Range>& ranges);

}  // namespace SharedFile

template <typename T>
class MemoryMappingFile {
public:
    MemoryMappingFile(std::string name, int length, bool writable, bool noLock)
        : MemoryMappingFile(huemillTempDir(), std::move(name), length, writable, noLock)
    {}

    // Tests map files in a folder of their own.
    MemoryMappingFile(const std::string& folder, const std::string& name, int length, bool writable,
                      bool noLock)
        : path(folder + name), mapLength(length), writable(writable), noLock(noLock)
    {
        open();
    }

    MemoryMappingFile(const MemoryMappingFile&) = delete;
    MemoryMappingFile& operator=(const MemoryMappingFile&) = delete;

    ~MemoryMappingFile() { cleanup(); }

    T* data() const { return mappedData.load(std::memory_order_acquire); }
    bool is_open() const { return data() != nullptr; }

    // Maps the file when it is not mapped yet (a first try failed): a file that had no room may
    // have some now. Safe while other threads use data().
    SharedFile::Use open()
    {
        std::lock_guard<std::mutex> hold(opening);
        if (mapping)
            return SharedFile::Use::Ready;
        SharedFile::Use why = SharedFile::Use::Unusable;
        mapping = SharedFile::acquire(path, mapLength, T::kHeaderBytes, writable, noLock, why);
        if (mapping)
            mappedData.store(static_cast<T*>(SharedFile::address(*mapping)), std::memory_order_release);
        return why;
    }

    // Unmaps; safe on a closed file. Nothing may use data() meanwhile.
    void cleanup()
    {
        std::lock_guard<std::mutex> hold(opening);
        mappedData.store(nullptr, std::memory_order_release);
        SharedFile::release(mapping);
    }

    // Reserves room for the bytes [first, first + bytes) of each range, all within the mapped T,
    // before they are touched.
    SharedFile::Use reserve(std::initializer_list<std::pair<const void*, std::size_t>> ranges)
    {
        const SharedFile::Mapping* held;
        {
            std::lock_guard<std::mutex> hold(opening);
            held = mapping;
        }
        const char* start = reinterpret_cast<const char*>(data());
        if (!held || !start)
            return SharedFile::Use::Unusable;
        std::vector<SharedFile::Range> offsets;
        for (const auto& [first, bytes] : ranges) {
            const std::size_t offset = std::size_t(static_cast<const char*>(first) - start);
            if (offset > sizeof(T) || bytes > sizeof(T) - offset)
                return SharedFile::Use::Unusable;
            offsets.push_back({offset, bytes});
        }
        return SharedFile::reserve(*held, path, offsets);
    }

private:
    const std::string path;
    const int mapLength;
    const bool writable;
    const bool noLock;
    std::mutex opening;
    SharedFile::Mapping* mapping = nullptr;
    std::atomic<T*> mappedData{nullptr};
};
