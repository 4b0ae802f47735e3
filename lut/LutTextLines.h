#pragma once

#include <fstream>
#include <string>

// Line tests and pieces shared by the .cube and .3dl readers. Lines end at '\n'; a '\r' before
// it stays part of the line.

// The path with its double quotes removed: the one opened and the one the Lut keeps.
std::string unquotedLutPath(std::string path);

bool beginsWith(const std::string& line, const char* prefix);
bool beginsWithDigit(const std::string& line);
bool holdsHash(const std::string& line);
// Number of ' ' characters in the line (tabs are not blanks).
int blankCount(const std::string& line);

// Reads up to three numbers as "%f %f %f" would, stopping at the first that cannot be read;
// values not read stay as they were. Returns how many were read.
int readThreeNumbers(const char* text, float values[3]);

// The text block that follows a "#64BLOB" line: the later lines joined, each without a leading '#'.
class EmbeddedBlock {
public:
    bool isOpen() const { return open; }
    // Opens the block when the line is its marker; returns whether it was.
    bool openAt(const std::string& line);
    void append(const std::string& line);
    const std::string& text() const { return joined; }

private:
    bool open = false;
    std::string joined;
};
