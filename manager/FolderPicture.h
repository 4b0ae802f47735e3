#pragma once
// The picture of an online folder or link cell: the service's PNG icon centred on a transparent
// canvas of the thumbnail's size, or the built-in folder canvas when the icon is missing, does not
// decode, or is larger than any icon needs to be.

#include <cstddef>
#include <cstdint>
#include <vector>

// Icons wider or taller than this are not decoded (a small PNG can claim a huge picture).
constexpr unsigned kMaxIconSide = 4096;

// width × height pixels of RGBA 8-bit, bottom row first like the frame thumbnail. png: the
// downloaded bytes (none: the folder canvas); folderCanvas: width × height RGBA pixels.
std::vector<std::uint8_t> folderPicture(const unsigned char* png, std::size_t size, int width,
                                        int height, const std::uint8_t* folderCanvas);
