#include "render/CudaBackend.h"

#include <cstdio>
#include <cstring>

#include "platform/CudaDriver.h"
#include "render/CudaDevice.h"
#include "render/FourFloatPixels.h"

namespace {

void setStatus(char* status, const char* text)
{
    if (status != nullptr) {
        std::snprintf(status, kCudaStatusSize, "%s", text);
    }
}

// The destination gets the source when the kernel could not run. With no CUDA
// driver in the process the host's buffers cannot be device memory, so they
// are copied on the host; otherwise they are never touched from the host.
void copyWithoutKernel(const float* p_Input, float* p_Output, size_t bytes)
{
    if (copyCudaFrame(p_Input, p_Output, bytes)) {
        return;
    }
    if (p_Input != nullptr && p_Output != nullptr && p_Input != p_Output && !isCudaDriverLoaded()) {
        std::memcpy(p_Output, p_Input, bytes);
    }
}

} // namespace

void RunCudaKernel(const float* p_Lut, int p_Width, int p_Height, const float* p_Input, float* p_Output, int lutSize,
                   float blend, float inputRange0, float inputRange1m0, int components, char* status)
{
    const bool fourComponents = takesFourFloatPixels(components, "RunCudaKernel");
    void* deviceTable = nullptr;
    if (lutSize < 1 || !fourComponents) {
        setStatus(status, "CUDA No LUT");
    } else {
        const size_t tableBytes = size_t(lutSize) * size_t(lutSize) * size_t(lutSize) * 4 * sizeof(float);
        deviceTable = uploadCudaTable(p_Lut, tableBytes);
        setStatus(status, deviceTable != nullptr ? "CUDA" : "CUDA Failed to alloc");
    }
    if (p_Width < 1 || p_Height < 1) {
        freeCudaTable(deviceTable);
        return;
    }
    // Without a table the kernel only copies.
    const int kernelLutSize = deviceTable != nullptr ? lutSize : 0;
    const bool ran = fourComponents && launchGainAdjust(deviceTable, p_Width, p_Height, p_Input, p_Output,
                                                        kernelLutSize, blend, inputRange0, inputRange1m0, components);
    freeCudaTable(deviceTable);
    if (!ran) {
        copyWithoutKernel(p_Input, p_Output, size_t(p_Width) * size_t(p_Height) * size_t(components) * sizeof(float));
    }
}
