#include "render/kernels/GainAdjustKernel.cuh"

#include "render/kernels/GainAdjustPixel.h"

__global__ void GainAdjustKernel(float4* p_LUT, int p_Width, int p_Height, const float* p_Input, float* p_Output,
                                 int lutSize, float lutSizeM1, float p_Blend, float inputRange0, float inputRange1m0,
                                 int components)
{
    const int x = blockDim.x * blockIdx.x + threadIdx.x;
    const int y = blockDim.y * blockIdx.y + threadIdx.y;
    if (x < p_Width && y < p_Height)
        gain_adjust::applyPixel(p_LUT, p_Width, x, y, p_Input, p_Output, lutSize, lutSizeM1, p_Blend, inputRange0,
                                inputRange1m0, components);
}
