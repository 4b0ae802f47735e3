#pragma once

// Size of the status buffer RunCudaKernel fills.
constexpr int kCudaStatusSize = 40;

// Applies the LUT to a float frame held in CUDA device memory. lutSize below 1
// copies the source. status (kCudaStatusSize chars) receives "CUDA",
// "CUDA No LUT" or "CUDA Failed to alloc".
void RunCudaKernel(const float* p_Lut, int p_Width, int p_Height, const float* p_Input, float* p_Output, int lutSize,
                   float blend, float inputRange0, float inputRange1m0, int components, char* status);
