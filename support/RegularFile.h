#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A file that a user names or a folder holds, opened for reading without ever waiting: it is
// opened only when it is a regular file (never a FIFO, device, socket or folder, whatever a link
// points at, see platform/RegularFileOpen.h), and read no further than the size it had when
// opened, so a file that is still being written, or that grows for ever, ends there. A file that
// turns out shorter ends early; a read that fails is told apart from the end (failed()).
class RegularFileReader {
public:
    explicit RegularFileReader(const std::string& path);
    ~RegularFileReader();
    RegularFileReader(const RegularFileReader&) = delete;
    RegularFileReader& operator=(const RegularFileReader&) = delete;

    bool isOpen() const { return fd >= 0; }
    // Bytes still to read of the size at opening.
    std::uint64_t remaining() const { return left; }
    // Reads up to `size` bytes into `to`; 0 at the end, after a failed read or when not open.
    std::size_t read(char* to, std::size_t size);
    // Whether a read failed: what was read is then not the whole file.
    bool failed() const { return readError != 0; }
    // Why it failed, as an errno value; 0 when no read failed.
    int error() const { return readError; }

private:
    int fd = -1;
    std::uint64_t left = 0;
    int readError = 0;
};
