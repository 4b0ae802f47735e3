#pragma once
// The text in which a preset file of the desktop application is kept in the "preset" parameter:
// the file's size in decimal, one blank, then the base64 text of its bytes.

#include <cstddef>
#include <string>
#include <vector>

std::string makePresetText(const unsigned char* bytes, size_t size);

struct PresetBytes {
    // The bytes to write back into a preset file: the first `count` decoded bytes, or all of
    // them when the text is corrupt.
    std::vector<unsigned char> bytes;
    // The count promised more bytes than the text holds.
    bool corrupt = false;
};

// A text without a blank is all base64 and counts its whole decoded length; so does a count of
// 0 or one that is not a number.
PresetBytes readPresetText(const std::string& text);
