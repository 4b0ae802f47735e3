#pragma once
// Pictures for the LUT Manager's cells: the frame reduced to a thumbnail, and icons centred on
// canvases of the thumbnail's size. Pixels are interleaved components, rows contiguous.

#include <cstdint>

struct ThumbnailSize {
    int width;
    int height;
};

// 512 pixels wide (511 for widths where width × (512 / width) falls short in single precision),
// the height following the frame's aspect ratio, truncated; a frame that would give more than
// 1,024 rows is scaled to 1,024 rows instead (1,023 where single precision falls short), the width
// following. At least one pixel each way. Throws std::invalid_argument for an empty frame.
ThumbnailSize thumbnailSize(int frameWidth, int frameHeight);

// Nearest-neighbour copy of the first three components of every pixel; with 4 channels the
// destination's alpha is opaque (1.0 or 255) whatever the source's.
void resizeImage(const float* src, float* dst, int srcWidth, int srcHeight, int dstWidth,
                 int dstHeight, int channels);
void resizeImage(const unsigned char* src, unsigned char* dst, int srcWidth, int srcHeight,
                 int dstWidth, int dstHeight, int channels);
// 16-bit frames become 8-bit thumbnails (the high byte of each component).
void resizeImage(const std::uint16_t* src, unsigned char* dst, int srcWidth, int srcHeight,
                 int dstWidth, int dstHeight, int channels);

// Centres an RGBA 8-bit picture on a transparent RGBA 8-bit canvas. Only pixels with alpha
// above 128 are copied. A picture larger than the canvas is cut, not centred. With flip the rows
// are turned upside down (pictures decoded top row first go into the thumbnail's bottom-first order).
void AddBorders(const unsigned char* src, unsigned char* dst, int srcWidth, int srcHeight,
                int dstWidth, int dstHeight, bool flip);
