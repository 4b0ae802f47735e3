#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "support/LineReader.h"

// Line tests and pieces shared by the .cube and .3dl readers. Lines end at '\n'; a '\r' before
// it stays part of the line.

// The path with its double quotes removed: the one opened and the one the Lut keeps.
std::string unquotedLutPath(std::string path);

// Longest line a reader that skips the embedded block takes. Header, comment and table lines are
// far shorter (a data line holds a few hundred characters at most), so a longer one means the
// file is no LUT; the bound also keeps what such a reader holds small, whatever the file holds.
constexpr std::size_t kLutLineLimit = std::size_t(1) << 20;

// A reader that wants the block takes its lines whole, however long: the file's size bounds them.
inline std::size_t lutLineLimit(bool skipBlob)
{
    return skipBlob ? kLutLineLimit : kUnboundedLine;
}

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
