#pragma once
// One run of pixels through the CPU fall-back's per-pixel work, several pixels at a time: read,
// map the LUT's input range and clamp to it, tetrahedral lookup, blend with the source, write.

#include "render/LutParams.h"

// `count` interleaved pixels of `components` (3 or 4) components of `bytesPerComponent` bytes
// (1, 2 or 4 for float) from `in` to `out`, which have the same format and may be the same
// memory. Integer components stand for 0..1 by their largest value and are written rounded to
// nearest; a three-component pixel reads alpha 1. N must be 1..255.
void applyLutToSpan(const void* in, void* out, int count, int components, int bytesPerComponent,
                    const LutParams& lut);
