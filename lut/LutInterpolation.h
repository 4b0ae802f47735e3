#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "lut/ColorLut.h"

// CPU lookups of a LUT table (layout in lut/Lut.h). Tetrahedral for renders, trilinear for
// thumbnails. Every step is single precision in a fixed order; the one exception, the fraction
// of each axis, is taken in double precision from the mapped but unclamped value, so inputs
// below the range extrapolate from the first cell.

// min(hi, max(v, lo)) with the standard library's comparisons: a NaN gives hi.
inline float clamp(float v, float hi, float lo)
{
    return std::min(hi, std::max(v, lo));
}

// Offset in floats of node (blue b, green g, red r).
inline unsigned getIndex(unsigned N, unsigned b, unsigned g, unsigned r)
{
    return 4 * (N * b * N + N * g + r);
}

inline ColorLut getIndexedColor(unsigned N, const float* table, unsigned b, unsigned g, unsigned r)
{
    const float* entry = table + getIndex(N, b, g, r);
    return ColorLut(entry[0], entry[1], entry[2]);
}

// The scale that maps the input range onto [0, 1]: 1/d for a range wider than 0.01, else d.
inline float lutInputScale(float inputRange0, float inputRange1)
{
    const float d = inputRange1 - inputRange0;
    return double(d) > 0.01 ? 1.0f / d : d;
}

// The lattice cell of one mapped input value along one axis.
struct LutAxisCell {
    unsigned lo;
    unsigned hi;
    float fraction;
};

inline LutAxisCell lutAxisCell(float v, unsigned N)
{
    const float scaled = clamp(v, 1.0f, 0.0f) * float(N - 1);
    LutAxisCell cell;
    cell.lo = unsigned(std::floor(scaled));
    cell.hi = std::min(cell.lo + 1, N - 1);
    cell.fraction = float(double(v) * (double(N) - 1.0) - double(cell.lo));
    return cell;
}

// Tetrahedral interpolation of mapped inputs R, G, B. Ties take the earlier tetrahedron; a NaN
// fraction matches none, and the pixel takes the cell's own node.
inline ColorLut lookupTetrahedral(const float* table, unsigned N, float R, float G, float B)
{
    const LutAxisCell b = lutAxisCell(B, N);
    const LutAxisCell g = lutAxisCell(G, N);
    const LutAxisCell r = lutAxisCell(R, N);
    const float fB = b.fraction, fG = g.fraction, fR = r.fraction;
    auto node = [&](unsigned bi, unsigned gi, unsigned ri) { return getIndexedColor(N, table, bi, gi, ri); };

    const ColorLut c000 = node(b.lo, g.lo, r.lo);
    const ColorLut c111 = node(b.hi, g.hi, r.hi);
    ColorLut d1, d2, d3;
    if (fB >= fG && fG >= fR) {
        const ColorLut c100 = node(b.hi, g.lo, r.lo), c110 = node(b.hi, g.hi, r.lo);
        d1 = c100 - c000;
        d2 = c110 - c100;
        d3 = c111 - c110;
    } else if (fB >= fR && fR >= fG) {
        const ColorLut c100 = node(b.hi, g.lo, r.lo), c101 = node(b.hi, g.lo, r.hi);
        d1 = c100 - c000;
        d2 = c111 - c101;
        d3 = c101 - c100;
    } else if (fR >= fB && fB >= fG) {
        const ColorLut c101 = node(b.hi, g.lo, r.hi), c001 = node(b.lo, g.lo, r.hi);
        d1 = c101 - c001;
        d2 = c111 - c101;
        d3 = c001 - c000;
    } else if (fG >= fB && fB >= fR) {
        const ColorLut c110 = node(b.hi, g.hi, r.lo), c010 = node(b.lo, g.hi, r.lo);
        d1 = c110 - c010;
        d2 = c010 - c000;
        d3 = c111 - c110;
    } else if (fG >= fR && fR >= fB) {
        const ColorLut c011 = node(b.lo, g.hi, r.hi), c010 = node(b.lo, g.hi, r.lo);
        d1 = c111 - c011;
        d2 = c010 - c000;
        d3 = c011 - c010;
    } else if (fR >= fG && fG >= fB) {
        const ColorLut c011 = node(b.lo, g.hi, r.hi), c001 = node(b.lo, g.lo, r.hi);
        d1 = c111 - c011;
        d2 = c011 - c001;
        d3 = c001 - c000;
    } else {
        return c000;
    }
    d1 *= fB;
    d2 *= fG;
    d3 *= fR;
    return ((c000 + d1) + d2) + d3;
}

// Trilinear interpolation of mapped inputs R, G, B: eight weighted nodes summed in a fixed order.
inline ColorLut lookupTrilinear(const float* table, unsigned N, float R, float G, float B)
{
    const LutAxisCell b = lutAxisCell(B, N);
    const LutAxisCell g = lutAxisCell(G, N);
    const LutAxisCell r = lutAxisCell(R, N);
    const float fB = b.fraction, fG = g.fraction, fR = r.fraction;
    const float wB = 1 - fB, wG = 1 - fG, wR = 1 - fR;
    auto node = [&](unsigned bi, unsigned gi, unsigned ri) { return getIndexedColor(N, table, bi, gi, ri); };

    return node(b.lo, g.lo, r.lo) * wB * wG * wR + node(b.lo, g.lo, r.hi) * wB * wG * fR +
           node(b.lo, g.hi, r.lo) * wB * fG * wR + node(b.lo, g.hi, r.hi) * wB * fG * fR +
           node(b.hi, g.lo, r.lo) * fB * wG * wR + node(b.hi, g.lo, r.hi) * fB * wG * fR +
           node(b.hi, g.hi, r.lo) * fB * fG * wR + node(b.hi, g.hi, r.hi) * fB * fG * fR;
}

// Tetrahedral lookup of `count` interleaved pixels of `step` components (3 or 4). With
// `normalize`, inputs are first mapped from [inputRange0, inputRange1]. Alpha, when present,
// becomes opaque. N is 1 to 255. These run several pixels at once on the best instruction set
// the processor has (lutSimdTarget) and give the scalar forms' results.
void applyLutCPU(const unsigned char* src, unsigned char* dst, const float* table, float inputRange0,
                 float inputRange1, bool normalize, unsigned char N, int count, unsigned char step);
void applyLutCPU(const float* src, float* dst, const float* table, float inputRange0, float inputRange1,
                 bool normalize, unsigned char N, int count, unsigned char step);

// Trilinear lookup into a float destination with the source's component count.
void applyLutCPUTrilinear(const float* src, float* dst, const float* table, float inputRange0,
                          float inputRange1, bool useRange, unsigned char N, int count, unsigned char channels);
void applyLutCPUTrilinear(const unsigned char* src, float* dst, const float* table, float inputRange0,
                          float inputRange1, bool useRange, unsigned char N, int count, unsigned char channels);

// The same lookups one pixel at a time: the reference the vector forms are held to.
void applyLutCPUScalar(const unsigned char* src, unsigned char* dst, const float* table, float inputRange0,
                       float inputRange1, bool normalize, unsigned char N, int count, unsigned char step);
void applyLutCPUScalar(const float* src, float* dst, const float* table, float inputRange0, float inputRange1,
                       bool normalize, unsigned char N, int count, unsigned char step);
void applyLutCPUTrilinearScalar(const float* src, float* dst, const float* table, float inputRange0,
                                float inputRange1, bool useRange, unsigned char N, int count,
                                unsigned char channels);
void applyLutCPUTrilinearScalar(const unsigned char* src, float* dst, const float* table, float inputRange0,
                                float inputRange1, bool useRange, unsigned char N, int count,
                                unsigned char channels);

// The instruction set the vector lookups run on in this process, as Highway names it: "AVX3"
// (AVX-512), "AVX2", "SSE4", "NEON", or "SCALAR" (one pixel at a time, for older processors).
const char* lutSimdTarget();

// Every instruction set compiled in that this processor can run, as Highway's target bits
// (hwy::SetSupportedTargetsForTest selects one). Read it before narrowing the targets.
std::vector<std::int64_t> lutSimdTargets();
