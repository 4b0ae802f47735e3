#pragma once

#include <cstddef>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "support/RegularFile.h"

class BudgetedReads;

// Line tests and pieces shared by the .cube and .3dl readers. Lines end at '\n'; a '\r' before
// it stays part of the line.

// The path with its double quotes removed: the one opened and the one the Lut keeps.
std::string unquotedLutPath(std::string path);

// No bound on a line but the file's size.
constexpr std::size_t kUnboundedLine = std::numeric_limits<std::size_t>::max();

// Longest line a reader that skips the embedded block takes. Header, comment and table lines are
// far shorter (a data line holds a few hundred characters at most), so a longer one means the
// file is no LUT; the bound also keeps what such a reader holds small, whatever the file holds.
constexpr std::size_t kLutLineLimit = std::size_t(1) << 20;

// A reader that wants the block takes its lines whole, however long: the file's size bounds them.
inline std::size_t lutLineLimit(bool skipBlob)
{
    return skipBlob ? kLutLineLimit : kUnboundedLine;
}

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
                        const BudgetedReads* reads = nullptr)
        : file(path), maxLine(maxLine), reads(reads) {}
    bool isOpen() const { return file.isOpen(); }
    // False at the end of the file and after a failure.
    bool next(std::string_view& line);
    bool failed() const { return lineTooLong || gaveUp || file.failed(); }

private:
    // Reads the next piece after the unfinished line; false at the end of the file or when the
    // line cannot be held.
    bool readPiece();

    RegularFileReader file;
    std::size_t maxLine;
    const BudgetedReads* reads;
    bool lineTooLong = false;
    bool gaveUp = false;
    std::unique_ptr<char[]> buffer;
    std::size_t capacity = 0;
    std::size_t start = 0;    // the unfinished line's first byte
    std::size_t scanned = 0;  // [start, scanned) holds no '\n'
    std::size_t end = 0;      // bytes in the buffer
};

bool beginsWith(std::string_view line, const char* prefix);
bool beginsWithDigit(std::string_view line);
bool holdsHash(std::string_view line);
// Number of ' ' characters in the line (tabs are not blanks).
int blankCount(std::string_view line);

// Reads up to three numbers as "%f %f %f" would, stopping at the first that cannot be read;
// values not read stay as they were. Returns how many were read.
int readThreeNumbers(std::string_view text, float values[3]);

// The text block that follows a "#64BLOB" line: the later lines joined, each without a leading '#'.
class EmbeddedBlock {
public:
    bool isOpen() const { return open; }
    // Opens the block when the line is its marker; returns whether it was.
    bool openAt(std::string_view line);
    void append(std::string_view line);
    const std::string& text() const { return joined; }

private:
    bool open = false;
    std::string joined;
};
