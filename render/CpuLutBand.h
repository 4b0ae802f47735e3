#pragma once
// The CPU interpolation of a band: the tetrahedral lookup on each row, blended with the source.

#include "render/ImagePixels.h"
#include "render/LutParams.h"

// Largest edge length the CPU lookup takes (it counts N in 8 bits).
constexpr int kMaxCpuLutDimSize = 255;

// Writes the band's destination pixels from the source's through the LUT. Any depth and
// component count on either side; pixels outside the source read as zeros. N must be
// 1..kMaxCpuLutDimSize. Inputs outside the LUT's range are clamped to it first, as the OpenCL
// image kernel does, so that both paths give the same frame.
void applyLutToBand(const ImagePixels& source, const ImagePixels& destination, const OfxRectI& band,
                    const LutParams& lut);
