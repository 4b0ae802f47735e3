#pragma once

// OpenCL C source of "apply_lut" over 2-D images, the program of the CPU path's own device.
extern const char* const kImageKernelSource;
