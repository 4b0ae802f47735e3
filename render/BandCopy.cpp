/*
 * Copies a band row by row from source to destination, clipped to the destination's bounds. When
 * both sides share a format, each row copies raw bytes over the span the source covers and puts
 * zeros on either side. Otherwise each row goes through a float RGBA buffer.
 */
#include "render/BandCopy.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "render/PixelRows.h"

void copyBand(const ImagePixels* source, const ImagePixels& destination, const OfxRectI& band,
              const std::function<bool()>& aborted)
{
    const OfxRectI r = intersect(band, destination.bounds);
    if (isEmpty(r))
        return;
    const std::size_t width = std::size_t(r.x2 - r.x1);
    // Direct copying needs a source, so a null source always takes the converting path.
    const bool direct = source != nullptr && source->sameFormatAs(destination);
    // The float row, four floats per pixel, is allocated only when converting.
    std::vector<float> row(direct ? 0 : width * 4);

    for (int y = r.y1; y < r.y2; ++y) {
        if (aborted && aborted())
            return;
        if (!direct) {
            // A null source leaves the buffer at the zeros it was created with, so those zeros are
            // written.
            if (source != nullptr)
                readRowRGBA(*source, y, r.x1, r.x2, row.data());
            writeRowRGBA(row.data(), destination, y, r.x1, r.x2);
            continue;
        }
        // Same format: zeros around the part of the row the source covers, bytes copied within.
        const int pixelBytes = destination.pixelBytes();
        unsigned char* out = destination.pixel(r.x1, y);
        int from, to;
        source->coveredSpan(y, r.x1, r.x2, from, to);
        std::memset(out, 0, std::size_t(from - r.x1) * pixelBytes);
        // When to equals from, nothing is copied and the two memsets together zero all r.x2 - r.x1
        // pixels.
        if (to > from)
            std::memcpy(out + std::size_t(from - r.x1) * pixelBytes, source->pixel(from, y),
                        std::size_t(to - from) * pixelBytes);
        std::memset(out + std::size_t(to - r.x1) * pixelBytes, 0, std::size_t(r.x2 - to) * pixelBytes);
    }
}
