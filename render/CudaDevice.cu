#include "render/CudaDevice.h"

#include <cuda_runtime.h>

#include "render/kernels/GainAdjustKernel.cuh"

void* uploadCudaTable(const float* table, size_t bytes)
{
    void* deviceTable = nullptr;
    if (cudaMalloc(&deviceTable, bytes) != cudaSuccess) {
        return nullptr;
    }
    // A table that did not arrive whole is no table.
    if (cudaMemcpy(deviceTable, table, bytes, cudaMemcpyHostToDevice) != cudaSuccess) {
        cudaFree(deviceTable);
        return nullptr;
    }
    return deviceTable;
}

void freeCudaTable(void* deviceTable)
{
    if (deviceTable != nullptr) {
        // The kernel that reads the table must be done with it first.
        cudaStreamSynchronize(nullptr);
        cudaFree(deviceTable);
    }
}

bool launchGainAdjust(const void* deviceTable, int width, int height, const float* input, float* output,
                      int lutSize, float blend, float inputRange0, float inputRange1m0, int components)
{
    const dim3 threads(128, 1, 1);
    const dim3 blocks((width + 127) / 128, height, 1);
    GainAdjustKernel<<<blocks, threads, 0>>>(static_cast<float4*>(const_cast<void*>(deviceTable)), width, height,
                                             input, output, lutSize, float(lutSize) - 1.0f, blend, inputRange0,
                                             inputRange1m0, components);
    return cudaGetLastError() == cudaSuccess;
}

bool copyCudaFrame(const float* input, float* output, size_t bytes)
{
    return cudaMemcpy(output, input, bytes, cudaMemcpyDefault) == cudaSuccess;
}
