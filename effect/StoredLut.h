#pragma once
// The LUT as the project keeps it: "lut" holds the base64 text of the N³ table entries, four
// native floats each (red, green, blue, 1.0) in table order; "dimSize" holds N and "ir0"/"ir1"
// the input range.

#include <optional>
#include <string>

#include "lut/Lut.h"

// The base64 text of the N³ × 16 bytes at table.
std::string encodeStoredLut(const float* table, int dimSize);

// The LUT a stored text holds for edge length dimSize, or nothing when the text does not decode to
// exactly dimSize³ × 16 bytes or dimSize is outside what a table can hold (1 to kMaxLutDimSize).
std::optional<Lut> decodeStoredLut(const std::string& text, int dimSize, double inputRange0, double inputRange1);
