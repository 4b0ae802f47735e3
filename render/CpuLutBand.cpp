#include "render/CpuLutBand.h"

#include "render/CpuLutBandSpan.h"
#include "render/PixelRows.h"

namespace {

// Pixels a staged piece of a row holds: small enough for the stack.
constexpr int kStagedPixels = 256;

// Columns [x1, x2) of row y through float RGBA pixels on the stack: for the columns the source
// does not cover (zeros) and for every format but RGBA bytes or floats on both sides.
void applyStaged(const ImagePixels& source, const ImagePixels& destination, int y, int x1, int x2,
                 const LutParams& lut)
{
    float pixels[kStagedPixels * 4];
    for (int x = x1; x < x2; x += kStagedPixels) {
        const int end = x2 - x < kStagedPixels ? x2 : x + kStagedPixels;
        readRowRGBA(source, y, x, end, pixels);
        applyLutToSpan(pixels, pixels, end - x, false, lut);
        writeRowRGBA(pixels, destination, y, x, end);
    }
}

}  // namespace

void applyLutToBand(const ImagePixels& source, const ImagePixels& destination, const OfxRectI& band,
                    const LutParams& lut)
{
    const OfxRectI r = intersect(band, destination.bounds);
    if (isEmpty(r))
        return;
    const bool direct = source.sameFormatAs(destination) && destination.components == 4 &&
                        (destination.bytesPerComponent == 1 || destination.bytesPerComponent == 4);
    for (int y = r.y1; y < r.y2; ++y) {
        int from = r.x1, to = r.x1;
        if (direct)
            source.coveredSpan(y, r.x1, r.x2, from, to);
        if (to == from) {
            applyStaged(source, destination, y, r.x1, r.x2, lut);
            continue;
        }
        // One pass from the source's memory straight into the destination's.
        applyStaged(source, destination, y, r.x1, from, lut);
        applyLutToSpan(source.pixel(from, y), destination.pixel(from, y), to - from,
                       destination.bytesPerComponent == 1, lut);
        applyStaged(source, destination, y, to, r.x2, lut);
    }
}
