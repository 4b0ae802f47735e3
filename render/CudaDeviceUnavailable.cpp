#include "render/CudaDevice.h"

// Built without the CUDA toolkit: there is no device to use.

void* uploadCudaTable(const float*, size_t)
{
    return nullptr;
}

void freeCudaTable(void*) {}

bool launchGainAdjust(const void*, int, int, const float*, float*, int, float, float, float, int)
{
    return false;
}

bool copyCudaFrame(const float*, float*, size_t)
{
    return false;
}
