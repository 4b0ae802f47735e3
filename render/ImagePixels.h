#pragma once
// A view of one image's pixel memory as the host lays it out: interleaved components, rows
// `rowBytes` apart (possibly padded), the first row in memory being the bottom edge of the bounds.

#include <cstddef>

#include "ofx/api/OfxCore.h"

struct ImagePixels {
    void* data = nullptr;
    std::ptrdiff_t rowBytes = 0;
    OfxRectI bounds{0, 0, 0, 0};  // x2, y2 exclusive
    int components = 4;           // 3 or 4
    int bytesPerComponent = 4;    // 1, 2 or 4 (float)

    int pixelBytes() const { return components * bytesPerComponent; }
    bool sameFormatAs(const ImagePixels& other) const
    {
        return components == other.components && bytesPerComponent == other.bytesPerComponent;
    }
    bool containsRow(int y) const { return y >= bounds.y1 && y < bounds.y2; }
    // The columns of [x1, x2) that the image covers in row y, as [from, to); empty when none.
    void coveredSpan(int y, int x1, int x2, int& from, int& to) const
    {
        from = to = x1;
        if (containsRow(y)) {
            from = bounds.x1 < x1 ? x1 : (bounds.x1 > x2 ? x2 : bounds.x1);
            to = bounds.x2 < from ? from : (bounds.x2 > x2 ? x2 : bounds.x2);
        }
    }
    // Address of pixel (x, y); the caller keeps (x, y) within the bounds.
    unsigned char* pixel(int x, int y) const
    {
        return static_cast<unsigned char*>(data) + (y - bounds.y1) * rowBytes +
               std::ptrdiff_t(x - bounds.x1) * pixelBytes();
    }
};

// The part of `rect` that lies within `bounds` (empty when they do not meet).
OfxRectI intersect(const OfxRectI& rect, const OfxRectI& bounds);
inline bool isEmpty(const OfxRectI& r) { return r.x2 <= r.x1 || r.y2 <= r.y1; }
