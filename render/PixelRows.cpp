/*
 * Converts spans of one image row between the image's stored format (8-bit, 16-bit or float
 * components, three or four a pixel) and working rows of four values a pixel. Reads clip the span
 * to the image through coveredSpan, zero-fill the rest, then pick a scalar type from
 * bytesPerComponent. Writes convert straight into the image, so callers must keep their span
 * inside it.
 */
#include "render/PixelRows.h"

#include <algorithm>
#include <cstring>

OfxRectI intersect(const OfxRectI& rect, const OfxRectI& bounds)
{
    OfxRectI r{std::max(rect.x1, bounds.x1), std::max(rect.y1, bounds.y1), std::min(rect.x2, bounds.x2),
               std::min(rect.y2, bounds.y2)};
    // An empty overlap collapses to a zero-size rectangle at rect's lower corner, so callers never
    // see inverted edges.
    if (isEmpty(r))
        r = OfxRectI{rect.x1, rect.y1, rect.x1, rect.y1};
    return r;
}

namespace {

template <typename Scalar>
float toUnit(Scalar v);
// Integer components divide by their maximum, so byte 128 gives about 0.502; floats pass unchanged
// and are not clamped.
template <>
float toUnit<uint8_t>(uint8_t v) { return float(v) / 255.0f; }
template <>
float toUnit<uint16_t>(uint16_t v) { return float(v) / 65535.0f; }
template <>
float toUnit<float>(float v) { return v; }

template <typename Scalar>
Scalar fromUnit(float v);
template <>
uint8_t fromUnit<uint8_t>(float v) { return toByte(v); }
template <>
uint16_t fromUnit<uint16_t>(float v) { return toShort(v); }
template <>
float fromUnit<float>(float v) { return v; }

// Rounds half away from zero, as the CPU LUT lookup does; NaN and negatives give 0.
template <typename Int>
Int roundToRange(float scaled, float top)
{
    if (!(scaled > 0.0f))
        return 0;
    if (scaled >= top)
        return Int(top);
    // Adding 0.5 before truncation rounds: toByte(0.5) scales to 127.5, plus 0.5 gives 128.
    return Int(scaled + 0.5f);
}

template <typename Scalar>
void readSpan(const ImagePixels& image, int y, int x1, int x2, float* out)
{
    const int c = image.components;
    const auto* in = reinterpret_cast<const Scalar*>(image.pixel(x1, y));
    for (int x = x1; x < x2; ++x, in += c, out += 4) {
        out[0] = toUnit(in[0]);
        out[1] = toUnit(in[1]);
        out[2] = toUnit(in[2]);
        out[3] = c == 4 ? toUnit(in[3]) : 1.0f;
    }
}

template <typename Scalar>
void writeSpan(const float* in, const ImagePixels& image, int y, int x1, int x2)
{
    const int c = image.components;
    // The pointer steps by the component count, so pixels within a row are taken as packed.
    auto* out = reinterpret_cast<Scalar*>(image.pixel(x1, y));
    for (int x = x1; x < x2; ++x, in += 4, out += c)
        for (int k = 0; k < c; ++k)
            out[k] = fromUnit<Scalar>(in[k]);
}

// Zero-fills what lies outside the image and hands the covered span [from, to) to `read`.
template <typename Value, typename Read>
void readRow(const ImagePixels& image, int y, int x1, int x2, Value* out, Read read)
{
    int from, to;
    image.coveredSpan(y, x1, x2, from, to);
    // Offsets count from x1, so out[0] is always column x1 whatever part of the row the image
    // covers.
    std::fill(out, out + std::size_t(from - x1) * 4, Value(0));
    // A row wholly outside the image never calls image.pixel.
    if (to > from)
        read(from, to, out + std::size_t(from - x1) * 4);
    std::fill(out + std::size_t(to - x1) * 4, out + std::size_t(x2 - x1) * 4, Value(0));
}

}  // namespace

uint8_t toByte(float v) { return roundToRange<uint8_t>(v * 255.0f, 255.0f); }
uint16_t toShort(float v) { return roundToRange<uint16_t>(v * 65535.0f, 65535.0f); }

void readRowRGBA(const ImagePixels& image, int y, int x1, int x2, float* out)
{
    readRow(image, y, x1, x2, out, [&](int from, int to, float* dst) {
        switch (image.bytesPerComponent) {
        case 1: readSpan<uint8_t>(image, y, from, to, dst); break;
        case 2: readSpan<uint16_t>(image, y, from, to, dst); break;
        // Any component size other than 1 or 2 is read as float.
        default: readSpan<float>(image, y, from, to, dst); break;
        }
    });
}

void readRowRGBA(const ImagePixels& image, int y, int x1, int x2, uint8_t* out)
{
    readRow(image, y, x1, x2, out, [&](int from, int to, uint8_t* dst) {
        const uint8_t* in = image.pixel(from, y);
        if (image.components == 4) {
            // Four 8-bit components already match the working layout, so the span is copied byte
            // for byte.
            std::memcpy(dst, in, std::size_t(to - from) * 4);
            return;
        }
        for (int x = from; x < to; ++x, in += 3, dst += 4) {
            dst[0] = in[0];
            dst[1] = in[1];
            dst[2] = in[2];
            dst[3] = 255;
        }
    });
}

void writeRowRGBA(const float* in, const ImagePixels& image, int y, int x1, int x2)
{
    switch (image.bytesPerComponent) {
    case 1: writeSpan<uint8_t>(in, image, y, x1, x2); break;
    case 2: writeSpan<uint16_t>(in, image, y, x1, x2); break;
    default: writeSpan<float>(in, image, y, x1, x2); break;
    }
}

void writeRowRGBA(const uint8_t* in, const ImagePixels& image, int y, int x1, int x2)
{
    uint8_t* out = image.pixel(x1, y);
    if (image.components == 4) {
        // Same layout on both sides, so the row is copied without conversion.
        std::memcpy(out, in, std::size_t(x2 - x1) * 4);
        return;
    }
    for (int x = x1; x < x2; ++x, in += 4, out += 3) {
        out[0] = in[0];
        out[1] = in[1];
        out[2] = in[2];
    }
}
