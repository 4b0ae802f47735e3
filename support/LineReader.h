#pragma once

#include <cstddef>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "support/RegularFile.h"

// No bound on a line but the file's size.
constexpr std::size_t kUnboundedLine = std::numeric_limits<std::size_t>::max();

// Tells a reader, before each piece of its file, whether to give up.
class ReadCancellation {
public:
    virtual bool cancelled() const = 0;

protected:
    ~ReadCancellation() = default;
};

// The lines of a file as std::getline cuts them: at '\n', which is dropped; a last line without
// one counts, while nothing after a final '\n' makes a line. Only a regular file is read, and no
// further than its size when opened (RegularFileReader). Each byte is read and searched once, and
// what is held beyond the line being cut is one piece of the file; a line stays valid until the
// next call. A line longer than maxLine bytes, or than memory can hold, ends the reading as a
// failure, found before more than maxLine and one piece are held; so do a read that fails and
// reads cancelled before a piece is read.
class LineReader {
public:
    explicit LineReader(const std::string& path, std::size_t maxLine = kUnboundedLine,
                        const ReadCancellation* cancellation = nullptr)
        : file(path), maxLine(maxLine), cancellation(cancellation) {}
    bool isOpen() const { return file.isOpen(); }
    // False at the end of the file and after a failure.
    bool next(std::string_view& line);
    bool failed() const { return lineTooLong || gaveUp || file.failed(); }
    // The errno value of a read that failed; 0 when none did.
    int readError() const { return file.error(); }

private:
    // Reads the next piece after the unfinished line; false at the end of the file or when the
    // line cannot be held.
    bool readPiece();

    RegularFileReader file;
    std::size_t maxLine;
    const ReadCancellation* cancellation;
    bool lineTooLong = false;
    bool gaveUp = false;
    std::unique_ptr<char[]> buffer;
    std::size_t capacity = 0;
    std::size_t start = 0;    // the unfinished line's first byte
    std::size_t scanned = 0;  // [start, scanned) holds no '\n'
    std::size_t end = 0;      // bytes in the buffer
};
