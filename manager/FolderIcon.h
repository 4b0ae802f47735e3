#pragma once
// The built-in folder picture of local folder cells and of online folders without an icon.

#include <cstdint>

constexpr int folderIconSize = 100;

// folderIconSize × folderIconSize pixels of RGBA 8-bit, bottom row first like the frame
// thumbnail: a grey folder with a darker tab at the upper left and a one-pixel black outline, on a
// transparent ground. Every pixel is either opaque or fully transparent.
const std::uint8_t* folder();
