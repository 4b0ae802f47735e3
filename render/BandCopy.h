#pragma once
// The copy without a LUT: the destination's pixels of a band taken from the source, zeros where
// there is no source pixel.

#include <functional>

#include "render/ImagePixels.h"

// Copies rows band.y1 .. band.y2-1 (columns band.x1 .. band.x2-1, within the destination).
// `aborted` is asked before each row; when it answers true the remaining rows stay as they are.
// A null source writes zeros. Formats that differ are converted.
void copyBand(const ImagePixels* source, const ImagePixels& destination, const OfxRectI& band,
              const std::function<bool()>& aborted);
