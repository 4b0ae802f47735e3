/*
 * Moves data across the two files shared with the desktop application: a frame and the clip label
 * go into the image mapping, and the published LUT and its title come out of the LUT mapping.
 * copyFrame calls frameFits, which compares frameBytes with the pixel block's capacity, before it
 * writes any row. publishedLut checks the edge length and then interleaves the three separate
 * float planes into one four-float-per-entry table. The fixed-size text fields are bounded by
 * their sizeof, never by a NUL the other side may not have written.
 */
#include "effect/DesktopExchange.h"

#include <algorithm>
#include <cstring>

bool frameFits(int width, int height, int bytesPerPixel)
{
    // Negative sizes are refused here, because once cast to size_t in frameBytes they would wrap
    // to huge values.
    if (width < 0 || height < 0 || bytesPerPixel < 0)
        return false;
    return frameBytes(width, height, bytesPerPixel) <= ImageMapping::kPixelCapacity;
}

size_t frameBytes(int width, int height, int bytesPerPixel)
{
    return size_t(width) * size_t(height) * size_t(bytesPerPixel);
}

bool copyFrame(ImageMapping& mapping, const unsigned char* firstRow, long rowStride, int width,
               int height, int bytesPerPixel)
{
    if (!frameFits(width, height, bytesPerPixel))
        return false;
    const size_t rowBytes = static_cast<size_t>(width) * static_cast<size_t>(bytesPerPixel);
    // An empty frame or a null source still counts as copied: true, with the pixel block left
    // untouched.
    if (rowBytes == 0 || height == 0 || firstRow == nullptr)
        return true;
    unsigned char* to = mapping.pixels;
    const unsigned char* from = firstRow;
    // The destination advances by rowBytes and the source by rowStride, so host padding is
    // dropped: width 1920 at 4 bytes gives 7680-byte rows, even if the host's stride is 8192.
    for (int y = 0; y < height; ++y, to += rowBytes, from += rowStride)
        std::memcpy(to, from, rowBytes);
    return true;
}

void copyClipLabel(ImageMapping& mapping, const std::string& label)
{
    // A label that fills the field or is longer is cut to the field's size and gets no NUL.
    const size_t n = std::min(label.size(), sizeof mapping.clipLabel);
    std::memcpy(mapping.clipLabel, label.data(), n);
    if (n < sizeof mapping.clipLabel)
        mapping.clipLabel[n] = '\0';
}

Lut publishedLut(const LutMapping& mapping)
{
    // lutSize is read once here and handed to the overload, which checks its range.
    return publishedLut(mapping, mapping.lutSize);
}

size_t publishedPlaneBytes(int n)
{
    return size_t(n) * size_t(n) * size_t(n) * sizeof(float);
}

Lut publishedLut(const LutMapping& mapping, int n)
{
    if (n < 1 || n > LutMapping::kMaxLutSize)
        return Lut();
    std::shared_ptr<float[]> table = makeLutTable(n);
    if (!table)
        return Lut();
    // n = 33 gives 35937 entries, so the table holds 143748 floats, and entry i starts at float 4
    // × i.
    const int entries = n * n * n;
    for (int i = 0; i < entries; ++i) {
        table[4 * i + 0] = mapping.redPlane[i];
        table[4 * i + 1] = mapping.greenPlane[i];
        table[4 * i + 2] = mapping.bluePlane[i];
        table[4 * i + 3] = 1.0f;
    }
    return Lut(table, n, mapping.inputMin, mapping.inputMax);
}

std::string publishedTitle(const LutMapping& mapping)
{
    // The title may fill its whole field without a NUL, so the search is bounded by the field's
    // size.
    const void* end = std::memchr(mapping.title, '\0', sizeof mapping.title);
    const size_t length = end ? static_cast<const char*>(end) - mapping.title : sizeof mapping.title;
    return std::string(mapping.title, length);
}
