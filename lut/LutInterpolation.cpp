/*
 * Runs the CPU LUT lookups over a run of pixels. One template loop reads each pixel's red, green
 * and blue as floats, optionally maps them through the input range, asks the tetrahedral or
 * trilinear lookup for the output colour, and writes it back as bytes or floats. The overloads
 * differ only in pixel types and in the interpolation they pass in.
 */
#include "lut/LutInterpolation.h"

namespace {

// Byte channels become [0, 1]: 255 gives 1.0 and 0 gives 0.
inline float toUnit(unsigned char v)
{
    return float(v) / 255.0f;
}

inline float toUnit(float v)
{
    return v;
}

// Nearest byte, halves away from zero, limited to 0..255 (a NaN gives 0).
inline unsigned char toByte(float v)
{
    // For v = 0.5, scaled is 127.5, so whole is 127 and the fraction 0.5 rounds up to 128.
    // Negative values and NaN fail the next test and give 0.
    const float scaled = v * 255.0f;
    if (!(scaled > 0.0f))
        return 0;
    if (scaled >= 255.0f)
        return 255;
    // Halves away from zero; scaled - whole is exact below 256.
    const int whole = int(scaled);
    return static_cast<unsigned char>(whole + (scaled - float(whole) >= 0.5f));
}

inline void store(unsigned char* dst, float v)
{
    *dst = toByte(v);
}

inline void store(float* dst, float v)
{
    *dst = v;
}

inline void storeOpaque(unsigned char* dst)
{
    *dst = 255;
}

inline void storeOpaque(float* dst)
{
    *dst = 1.0f;
}

// The loop shared by every lookup: read, map the range, look up, write, make alpha opaque.
template <class Src, class Dst, class Lookup>
void applyLookup(const Src* src, Dst* dst, const float* table, float inputRange0, float inputRange1,
                 bool mapRange, unsigned char N, int count, unsigned char step, Lookup lookup)
{
    const float scale = lutInputScale(inputRange0, inputRange1);
    // p is the channel offset of pixel i, with step channels per pixel: with step 4, pixel 3
    // starts at offset 12.
    std::size_t p = 0;
    for (int i = 0; i < count; ++i, p += step) {
        float R = toUnit(src[p]);
        float G = toUnit(src[p + 1]);
        float B = toUnit(src[p + 2]);
        // Without mapRange, values reach the lookup exactly as read.
        if (mapRange) {
            R = (R - inputRange0) * scale;
            G = (G - inputRange0) * scale;
            B = (B - inputRange0) * scale;
        }
        const ColorLut out = lookup(table, N, R, G, B);
        store(dst + p, out.r);
        store(dst + p + 1, out.g);
        store(dst + p + 2, out.b);
        // With step 4 the fourth channel is overwritten as fully opaque, whatever the source alpha
        // was; with any other step only three channels are written.
        if (step == 4)
            storeOpaque(dst + p + 3);
    }
}

// The 8-bit N widens to unsigned for the lookup call.
const auto tetrahedral = [](const float* table, unsigned N, float R, float G, float B) {
    return lookupTetrahedral(table, N, R, G, B);
};

const auto trilinear = [](const float* table, unsigned N, float R, float G, float B) {
    return lookupTrilinear(table, N, R, G, B);
};

}  // namespace

void applyLutCPUScalar(const unsigned char* src, unsigned char* dst, const float* table, float inputRange0,
                       float inputRange1, bool normalize, unsigned char N, int count, unsigned char step)
{
    applyLookup(src, dst, table, inputRange0, inputRange1, normalize, N, count, step, tetrahedral);
}

void applyLutCPUScalar(const float* src, float* dst, const float* table, float inputRange0, float inputRange1,
                       bool normalize, unsigned char N, int count, unsigned char step)
{
    applyLookup(src, dst, table, inputRange0, inputRange1, normalize, N, count, step, tetrahedral);
}

void applyLutCPUTrilinearScalar(const float* src, float* dst, const float* table, float inputRange0,
                                float inputRange1, bool useRange, unsigned char N, int count,
                                unsigned char channels)
{
    applyLookup(src, dst, table, inputRange0, inputRange1, useRange, N, count, channels, trilinear);
}

// Bytes in, floats out: each channel is read as value/255, and the result is stored without
// rounding.
void applyLutCPUTrilinearScalar(const unsigned char* src, float* dst, const float* table, float inputRange0,
                                float inputRange1, bool useRange, unsigned char N, int count,
                                unsigned char channels)
{
    applyLookup(src, dst, table, inputRange0, inputRange1, useRange, N, count, channels, trilinear);
}
