#pragma once

// The CUDA and Metal kernels step four floats a pixel. On a frame of another
// component count they would read and write past its end, so such a frame is
// copied without the LUT; the trace log says so. True for four components.
bool takesFourFloatPixels(int components, const char* backEnd);
