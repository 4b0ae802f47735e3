/*
 * Prepares the frame thumbnail and the folder canvas. thumbnailSize scales the frame to 512 wide,
 * or to 1024 high when that is too tall. The resizeImage overloads copy nearest pixels from float,
 * 8-bit or 16-bit frames, with 16-bit narrowed to 8-bit. AddBorders centres an RGBA picture on a
 * cleared canvas and keeps only its mostly opaque pixels.
 */
#include "manager/Thumbnail.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {

constexpr int thumbnailWidth = 512;
constexpr int thumbnailMaxHeight = 1024;

// Source index of destination index i, as (i × (srcLength − 1)) / dstLength; in 64 bits so that
// large frames cannot overflow the product.
inline std::size_t sourceIndex(int i, int srcLength, int dstLength) {
    // The result stays below srcLength − 1: for 1920 source columns into 512, i = 511 gives 980609
    // / 512, which truncates to 1915.
    return static_cast<std::size_t>(static_cast<std::int64_t>(i) * (srcLength - 1) / dstLength);
}

template <class In, class Out, class Convert>
void resizeNearest(const In* src, Out* dst, int srcWidth, int srcHeight, int dstWidth,
                   int dstHeight, int channels, Out opaque, Convert convert) {
    // Null buffers, sizes of zero or less, or fewer than 3 channels leave dst untouched.
    if (!src || !dst || srcWidth <= 0 || srcHeight <= 0 || dstWidth <= 0 || dstHeight <= 0 ||
        channels < 3)
        return;
    const std::size_t stride = static_cast<std::size_t>(channels);
    for (int y = 0; y < dstHeight; ++y) {
        const std::size_t sy = sourceIndex(y, srcHeight, dstHeight);
        for (int x = 0; x < dstWidth; ++x) {
            const std::size_t sx = sourceIndex(x, srcWidth, dstWidth);
            const In* in = src + stride * (sx + static_cast<std::size_t>(srcWidth) * sy);
            Out* out = dst + stride * (static_cast<std::size_t>(x) +
                                       static_cast<std::size_t>(dstWidth) * y);
            out[0] = convert(in[0]);
            out[1] = convert(in[1]);
            out[2] = convert(in[2]);
            // Alpha is never copied from the source: each 4-channel output pixel is fully opaque.
            if (channels == 4)
                out[3] = opaque;
        }
    }
}

}  // namespace

ThumbnailSize thumbnailSize(int frameWidth, int frameHeight) {
    if (frameWidth <= 0 || frameHeight <= 0)
        throw std::invalid_argument("thumbnail of an empty frame");
    // A 1920 × 1080 frame gets s = 512 / 1920 and comes out 512 × 288.
    float s = static_cast<float>(thumbnailWidth) / static_cast<float>(frameWidth);
    float width = static_cast<float>(frameWidth) * s;
    float height = static_cast<float>(frameHeight) * s;
    // A frame far taller than wide is scaled to the height bound instead: the thumbnail, the
    // listing's pictures and their textures stay small whatever the frame's shape.
    if (height >= static_cast<float>(thumbnailMaxHeight + 1)) {
        // A 100 × 1000 frame would be 512 × 5120, so s becomes 1024 / 1000 and the result 102 ×
        // 1024.
        s = static_cast<float>(thumbnailMaxHeight) / static_cast<float>(frameHeight);
        width = static_cast<float>(frameWidth) * s;
        height = static_cast<float>(frameHeight) * s;
    }
    // Truncation can give 0 for a very wide frame (10000 × 1 is 0.0512 high), hence the floor of
    // one pixel.
    return {std::max(1, static_cast<int>(width)), std::max(1, static_cast<int>(height))};
}

void resizeImage(const float* src, float* dst, int srcWidth, int srcHeight, int dstWidth,
                 int dstHeight, int channels) {
    resizeNearest(src, dst, srcWidth, srcHeight, dstWidth, dstHeight, channels, 1.0f,
                  [](float v) { return v; });
}

void resizeImage(const unsigned char* src, unsigned char* dst, int srcWidth, int srcHeight,
                 int dstWidth, int dstHeight, int channels) {
    resizeNearest(src, dst, srcWidth, srcHeight, dstWidth, dstHeight, channels,
                  static_cast<unsigned char>(255), [](unsigned char v) { return v; });
}

void resizeImage(const std::uint16_t* src, unsigned char* dst, int srcWidth, int srcHeight,
                 int dstWidth, int dstHeight, int channels) {
    // Only the high byte is kept: 65535 becomes 255, and any value below 256 becomes 0.
    resizeNearest(src, dst, srcWidth, srcHeight, dstWidth, dstHeight, channels,
                  static_cast<unsigned char>(255),
                  [](std::uint16_t v) { return static_cast<unsigned char>(v >> 8); });
}

void AddBorders(const unsigned char* src, unsigned char* dst, int srcWidth, int srcHeight,
                int dstWidth, int dstHeight, bool flip) {
    if (!dst || dstWidth <= 0 || dstHeight <= 0)
        return;
    // Every canvas byte starts at zero, transparent black, which is what shows around the picture
    // and under its dropped pixels.
    std::memset(dst, 0, static_cast<std::size_t>(dstWidth) * dstHeight * 4);
    if (!src || srcWidth <= 0 || srcHeight <= 0)
        return;

    // A picture wider or taller than the canvas starts at its first column or row.
    int ox = (dstWidth - srcWidth) / 2, columns = srcWidth;
    int oy = (dstHeight - srcHeight) / 2, rows = srcHeight;
    // Integer division truncates toward zero, so only a source at least two pixels larger gives a
    // negative offset. For example, 514 over 512 gives −1, while 513 gives 0.
    if (ox < 0) {
        ox = 0;
        columns = dstWidth;
    }
    if (oy < 0) {
        oy = 0;
        rows = dstHeight;
    }
    // With flip, source row 0 lands on the bottom row of the placed picture and the rows run
    // upward from there.
    for (int y = 0; y < rows; ++y) {
        // A source one pixel larger than the canvas has offset 0 and one row or column too many.
        const int cy = flip ? oy + rows - 1 - y : oy + y;
        if (cy < 0 || cy >= dstHeight)
            continue;
        for (int x = 0; x < columns; ++x) {
            const int cx = ox + x;
            if (cx >= dstWidth)
                continue;
            const unsigned char* in =
                src + 4 * (static_cast<std::size_t>(x) + static_cast<std::size_t>(srcWidth) * y);
            // A pixel is copied whole only when its alpha is above 128. Any other pixel leaves the
            // zeros beneath it, with no blending.
            if (in[3] > 128)
                std::memcpy(dst + 4 * (static_cast<std::size_t>(cx) +
                                       static_cast<std::size_t>(dstWidth) * cy),
                            in, 4);
        }
    }
}
