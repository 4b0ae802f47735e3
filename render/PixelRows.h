#pragma once
// Conversion of one row span between an image's own pixel format and a working row of RGBA
// pixels: 8-bit bytes (only for 8-bit images) or floats on the 0..1 scale.

#include <cstdint>

#include "render/ImagePixels.h"

// Reads columns [x1, x2) of row y into `out` (4 values a pixel). Pixels outside the image read
// as zeros; three-component pixels get alpha 1 (255).
void readRowRGBA(const ImagePixels& image, int y, int x1, int x2, float* out);
void readRowRGBA(const ImagePixels& image, int y, int x1, int x2, uint8_t* out);

// Writes `in` (4 values a pixel) to columns [x1, x2) of row y, which lie within the image.
// Integer components are rounded to nearest and limited to their range; alpha is dropped for
// three-component images.
void writeRowRGBA(const float* in, const ImagePixels& image, int y, int x1, int x2);
void writeRowRGBA(const uint8_t* in, const ImagePixels& image, int y, int x1, int x2);

// One float on the 0..1 scale as an 8-bit or 16-bit component.
uint8_t toByte(float v);
uint16_t toShort(float v);
