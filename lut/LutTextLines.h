#pragma once

#include <fstream>
#include <string>
#include <string_view>

// Line tests and pieces shared by the .cube and .3dl readers. Lines end at '\n'; a '\r' before
// it stays part of the line.

// The path with its double quotes removed: the one opened and the one the Lut keeps.
std::string unquotedLutPath(std::string path);

// The lines of a file as std::getline cuts them: at '\n', which is dropped; a last line without
// one counts, while nothing after a final '\n' makes a line. The file is read in large pieces,
// so memory stays bounded whatever its size; a line stays valid until the next call.
class LineReader {
public:
    explicit LineReader(const std::string& path) : in(path, std::ios::binary) {}
    bool isOpen() const { return in.is_open(); }
    bool next(std::string_view& line);

private:
    std::ifstream in;
    std::string buffer;
    std::size_t start = 0;
    bool atEnd = false;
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
