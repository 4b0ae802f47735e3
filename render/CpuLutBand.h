#pragma once
// The CPU interpolation of a band: the tetrahedral lookup on each row, blended with the source.

#include "render/ImagePixels.h"
#include "render/LutParams.h"

// Largest edge length the CPU lookup takes (it counts N in 8 bits).
constexpr int kMaxCpuLutDimSize = 255;

// Writes the band's destination pixels from the source's through the LUT. Any depth and
// component count on either side; pixels outside the source read as zeros. N must be
// 1..kMaxCpuLutDimSize.
void applyLutToBand(const ImagePixels& source, const ImagePixels& destination, const OfxRectI& band,
                    const LutParams& lut);

// out = lut * blend + source * (1 - blend) on all four channels of `count` RGBA pixels, as the
// OpenCL image kernel mixes them.
void blendWithSource(float* out, const float* source, int count, float blend);
