#pragma once
// One run of pixels through the CPU fall-back's per-pixel work, several pixels at a time: read,
// map the LUT's input range and clamp to it, tetrahedral lookup, blend with the source, write.

#include "render/LutParams.h"

// `count` RGBA pixels, bytes or floats, from `in` to `out`, which have the same format and may
// be the same memory. Bytes stand for 0..1 by 255 and are written rounded to nearest. N must be
// 1..255.
void applyLutToSpan(const void* in, void* out, int count, bool bytes, const LutParams& lut);
