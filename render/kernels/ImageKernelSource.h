#pragma once

// OpenCL C source of "apply_lut" over 2-D images, the program of the CPU path's own device.
extern const char* const kImageKernelSource;

// Pixels each work-item of that kernel takes along a row: a run of width w needs
// (w + 7) / 8 work-items across.
constexpr int kImageKernelPixelsPerItem = 8;
