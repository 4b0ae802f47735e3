#pragma once

#include <cuda_runtime.h>

// Applies the LUT to a frame of four floats a pixel, one thread per pixel
// (x = blockDim.x · blockIdx.x + threadIdx.x, y likewise); threads outside the frame do nothing.
__global__ void GainAdjustKernel(float4* p_LUT, int p_Width, int p_Height, const float* p_Input, float* p_Output,
                                 int lutSize, float lutSizeM1, float p_Blend, float inputRange0, float inputRange1m0,
                                 int components);
