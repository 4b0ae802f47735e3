#pragma once

// The per-pixel work of the CUDA kernel GainAdjustKernel. It compiles for the device and for
// the host, so the kernel's arithmetic can be checked on a machine without a GPU.

#include <math.h>

#if defined(__CUDACC__)
#define HUEMILL_HOST_DEVICE __host__ __device__
#else
#define HUEMILL_HOST_DEVICE
#endif

namespace gain_adjust {

// Conversion toward zero, as the device converts; a NaN gives 0 there and here.
HUEMILL_HOST_DEVICE inline int truncate(float v)
{
    return v == v ? int(v) : 0;
}

// Below 0 gives 0, else above 1 gives 1.
HUEMILL_HOST_DEVICE inline float unitClamp(float v)
{
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

struct Rgb {
    float r, g, b;
};

// Entry has float members x, y, z (red, green, blue) and w. Colour in lattice order.
template <class Entry>
HUEMILL_HOST_DEVICE inline Rgb tetrahedral(const Entry* lut, int lutSize, float lutSizeM1, float blue, float green,
                                           float red)
{
    const float sb = unitClamp(blue) * lutSizeM1, sg = unitClamp(green) * lutSizeM1, sr = unitClamp(red) * lutSizeM1;
    const int cb = truncate(sb), cg = truncate(sg), cr = truncate(sr);
    const float fb = sb - float(cb), fg = sg - float(cg), fr = sr - float(cr);

    const int nn = lutSize * lutSize;
    const int b0 = cb * nn, b1 = (cb + 1 < lutSize ? cb + 1 : lutSize - 1) * nn;
    const int g0 = cg * lutSize, g1 = (cg + 1 < lutSize ? cg + 1 : lutSize - 1) * lutSize;
    const int r0 = cr, r1 = cr + 1 < lutSize ? cr + 1 : lutSize - 1;

    // Four corners and their weights, by strict comparisons of the fractions.
    int e1, e2;
    float w0, w1, w2, w3;
    if (fb > fg) {
        if (fg > fr) {
            e1 = b1 + g0 + r0, e2 = b1 + g1 + r0, w0 = 1.0f - fb, w1 = fb - fg, w2 = fg - fr, w3 = fr;
        } else if (fb > fr) {
            e1 = b1 + g0 + r0, e2 = b1 + g0 + r1, w0 = 1.0f - fb, w1 = fb - fr, w2 = fr - fg, w3 = fg;
        } else {
            e1 = b0 + g0 + r1, e2 = b1 + g0 + r1, w0 = 1.0f - fr, w1 = fr - fb, w2 = fb - fg, w3 = fg;
        }
    } else if (fr > fg) {
        e1 = b0 + g0 + r1, e2 = b0 + g1 + r1, w0 = 1.0f - fr, w1 = fr - fg, w2 = fg - fb, w3 = fb;
    } else if (fr > fb) {
        e1 = b0 + g1 + r0, e2 = b0 + g1 + r1, w0 = 1.0f - fg, w1 = fg - fr, w2 = fr - fb, w3 = fb;
    } else {
        e1 = b0 + g1 + r0, e2 = b1 + g1 + r0, w0 = 1.0f - fg, w1 = fg - fb, w2 = fb - fr, w3 = fr;
    }
    const Entry& c0 = lut[b0 + g0 + r0];
    const Entry& c1 = lut[e1];
    const Entry& c2 = lut[e2];
    const Entry& c3 = lut[b1 + g1 + r1];
    return {w0 * c0.x + w1 * c1.x + w2 * c2.x + w3 * c3.x, w0 * c0.y + w1 * c1.y + w2 * c2.y + w3 * c3.y,
            w0 * c0.z + w1 * c1.z + w2 * c2.z + w3 * c3.z};
}

// Pixel (x, y) of a frame of four floats a pixel. lutSize below 1 copies red, green and blue;
// alpha is copied when the frame has four components.
template <class Entry>
HUEMILL_HOST_DEVICE inline void applyPixel(const Entry* lut, int width, int x, int y, const float* input,
                                           float* output, int lutSize, float lutSizeM1, float blend, float inputRange0,
                                           float inputRange1m0, int components)
{
    const int index = (y * width + x) * 4;
    const float red = input[index];
    const float green = input[index + 1];
    const float blue = input[index + 2];
    if (lutSize < 1) {
        output[index] = red;
        output[index + 1] = green;
        output[index + 2] = blue;
    } else {
        const Rgb c = tetrahedral(lut, lutSize, lutSizeM1, (blue - inputRange0) * inputRange1m0,
                                  (green - inputRange0) * inputRange1m0, (red - inputRange0) * inputRange1m0);
        output[index] = fmaf(1.0f - blend, red, c.r * blend);
        output[index + 1] = fmaf(1.0f - blend, green, c.g * blend);
        output[index + 2] = fmaf(1.0f - blend, blue, c.b * blend);
    }
    if (components == 4)
        output[index + 3] = input[index + 3];
}

}  // namespace gain_adjust
