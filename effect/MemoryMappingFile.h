#pragma once
// A file in the shared temporary folder, `length` bytes long and mapped shared for reading and
// writing, seen as one T. Every instance of the plug-in and the desktop application map the same
// file; the file outlives the object and is never deleted here.

#include <string>
#include <utility>

#include "platform/TempDir.h"

namespace SharedFile {
// Opens (creating it 0600; only a regular file of our own, never through a link, see
// support/OwnFile.h), stretches to `length` bytes when writable, and maps path. Failures go to
// standard error as "MemoryMappingFile fail! ..." and leave fd at -1 and the result null.
void* open(const std::string& path, int length, bool writable, bool noLock, int& fd);
// Unmaps and closes; safe on a closed file.
void close(void*& mapped, int& fd, int length, bool noLock);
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
        : mapLength(length), noLock(noLock)
    {
        mappedData = SharedFile::open(folder + name, length, writable, noLock, fd);
    }

    MemoryMappingFile(const MemoryMappingFile&) = delete;
    MemoryMappingFile& operator=(const MemoryMappingFile&) = delete;

    ~MemoryMappingFile() { cleanup(); }

    T* data() const { return static_cast<T*>(mappedData); }
    bool is_open() const { return mappedData != nullptr; }
    void cleanup() { SharedFile::close(mappedData, fd, mapLength, noLock); }

private:
    int fd = -1;
    int mapLength;
    bool noLock;
    void* mappedData = nullptr;
};
