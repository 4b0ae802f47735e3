#pragma once
// The picture of a LUT's grid cell: the frame thumbnail at the cell's own small size, seen through
// the LUT and kept as 8-bit RGBA. The LUT's table is needed only while the picture is made.

#include "lut/Lut.h"

#include <cstdint>
#include <vector>

struct ListingEntry;

// The frame a listing shows through every LUT, with the thumbnail's components: floats when the
// thumbnail holds floats, else 8-bit.
struct CellFrame {
    int width = 0;
    int height = 0;
    int channels = 0;
    std::vector<float> floats;
    std::vector<std::uint8_t> bytes;
};

// The thumbnail (width × height pixels of `channels` components) at half its width and height,
// at least one pixel each: about the size a cell draws it at. Empty for a null thumbnail.
CellFrame cellFrame(const void* thumbnail, bool floats, int width, int height, int channels);

// frame.width × frame.height opaque RGBA 8-bit pixels, rows in the frame's order; empty for an
// empty frame or a LUT without table.
std::vector<std::uint8_t> lutPicture(const CellFrame& frame, const Lut& lut);

// Gives a LUT entry its picture through lut; a LUT without table marks the entry failed instead.
void takeLutPicture(ListingEntry& entry, const CellFrame& frame, const Lut& lut);
