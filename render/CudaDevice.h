#pragma once

#include <cstddef>

// The CUDA runtime work of the CUDA back-end. Without the CUDA toolkit at
// build time every call fails.

// A device copy of the LUT table, or null when it cannot be allocated.
void* uploadCudaTable(const float* table, size_t bytes);
void freeCudaTable(void* deviceTable);

// Launches GainAdjustKernel on the default stream; lutSize 0 copies. False
// when the kernel did not run.
bool launchGainAdjust(const void* deviceTable, int width, int height, const float* input, float* output,
                      int lutSize, float blend, float inputRange0, float inputRange1m0, int components);

// Copies a frame between device buffers; false when it could not.
bool copyCudaFrame(const float* input, float* output, size_t bytes);
