#pragma once
// The preset text kept in the "preset" parameter: the preset file's byte count in decimal, one
// blank, then the base64 text of its bytes. The preset file itself is opaque bytes of the desktop
// application. Also the "presetInfo" text that describes a stored LUT and its preset.

#include <cstddef>
#include <ctime>
#include <string>
#include <vector>

// count, blank, base64 of the bytes.
std::string makePresetText(const unsigned char* bytes, size_t size);

struct PresetBytes {
    std::vector<unsigned char> bytes;
    // The count promised more bytes than the text holds; bytes then holds all that was decoded.
    bool corrupt = false;
};

// Reads a preset text back into the file's bytes. The count is the decimal number before the
// first blank (0 without a blank, or when that part is not a plain decimal number) and stands
// for "all decoded bytes" when 0; a count too large to read promises more than any text holds.
// The text after the blank is decoded group by group, closing "=" characters included, so
// without a count one byte too many may follow the preset's own.
PresetBytes readPresetText(const std::string& text);

// The decoded size estimated from a preset text's whole length (count and blank included).
size_t estimatePresetBytes(const std::string& presetText);

// "Dim:N Size:Kk dd-mm-YYYY HH-MM-SS" (local time of `now`) with a preset of presetBytes bytes,
// "Dim:N No Preset" when presetBytes is 0.
std::string presetInfoText(int dimSize, size_t presetBytes, std::time_t now);
