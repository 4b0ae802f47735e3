#include "render/OpenCLBackend.h"

#include <CL/cl.h>

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "render/Locker.h"
#include "render/OpenCLErrors.h"
#include "render/StatusText.h"
#include "render/kernels/BufferKernelSource.h"
#include "support/MessageBox.h"

namespace {

// What the back-end keeps per host command queue for the rest of the process.
struct HostQueueCache
{
    std::map<cl_command_queue, cl_device_id> deviceIdMap;
    // A null kernel marks a queue whose build failed; it is never used.
    std::map<cl_command_queue, cl_kernel> kernelMap;
    std::string openCLDeviceName;
    Locker locker;
};

// Never destroyed: render threads may still use it while the process exits.
HostQueueCache& hostQueueCache()
{
    static HostQueueCache* cache = new HostQueueCache;
    return *cache;
}

cl_mem asBuffer(const float* pixels)
{
    return reinterpret_cast<cl_mem>(const_cast<float*>(pixels));
}

cl_device_id queueDevice(HostQueueCache& cache, cl_command_queue queue)
{
    const auto found = cache.deviceIdMap.find(queue);
    if (found != cache.deviceIdMap.end()) {
        return found->second;
    }
    cl_device_id device = nullptr;
    const cl_int error = clGetCommandQueueInfo(queue, CL_QUEUE_DEVICE, sizeof(device), &device, nullptr);
    CheckError(error, "Unable to get the device");
    if (error != CL_SUCCESS) {
        return nullptr;
    }
    // The caches are keyed by the queue's address: holding a reference keeps
    // that address from being reused by a later queue of the host.
    clRetainCommandQueue(queue);
    cache.deviceIdMap[queue] = device;
    return device;
}

cl_context queueContext(cl_command_queue queue)
{
    cl_context context = nullptr;
    const cl_int error = clGetCommandQueueInfo(queue, CL_QUEUE_CONTEXT, sizeof(context), &context, nullptr);
    CheckError(error, "Unable to get the context");
    return error == CL_SUCCESS ? context : nullptr;
}

std::string buildLog(cl_program program, cl_device_id device)
{
    size_t size = 0;
    clGetProgramBuildInfo(program, device, CL_PROGRAM_BUILD_LOG, 0, nullptr, &size);
    std::vector<char> text(size + 1, '\0');
    clGetProgramBuildInfo(program, device, CL_PROGRAM_BUILD_LOG, size, text.data(), nullptr);
    return text.data();
}

std::string deviceName(cl_device_id device)
{
    size_t size = 0;
    clGetDeviceInfo(device, CL_DEVICE_NAME, 0, nullptr, &size);
    std::vector<char> name(size + 1, '\0');
    clGetDeviceInfo(device, CL_DEVICE_NAME, size, name.data(), nullptr);
    return name.data();
}

cl_kernel buildKernel(cl_context context, cl_device_id device)
{
    const char* source = kBufferKernelSource;
    cl_int error = CL_SUCCESS;
    cl_program program = clCreateProgramWithSource(context, 1, &source, nullptr, &error);
    CheckError(error, "Unable to create program");
    if (program == nullptr) {
        return nullptr;
    }
    CheckError(clBuildProgram(program, 0, nullptr, nullptr, nullptr, nullptr), "Unable to build program");
    cl_build_status buildStatus = CL_BUILD_ERROR;
    clGetProgramBuildInfo(program, device, CL_PROGRAM_BUILD_STATUS, sizeof(buildStatus), &buildStatus, nullptr);
    if (buildStatus != CL_BUILD_SUCCESS) {
        showMessage("Build Error", buildLog(program, device));
    }
    cl_kernel kernel = clCreateKernel(program, "apply_lut", &error);
    CheckError(error, "Unable to create kernel");
    // A kernel keeps its program alive; a failed program goes now.
    clReleaseProgram(program);
    return error == CL_SUCCESS ? kernel : nullptr;
}

cl_kernel queueKernel(HostQueueCache& cache, cl_command_queue queue, cl_context context, cl_device_id device)
{
    const auto found = cache.kernelMap.find(queue);
    if (found != cache.kernelMap.end()) {
        return found->second;
    }
    // A failed build is remembered rather than retried: the same source on the
    // same device fails the same way, and each try would raise its boxes again.
    cl_kernel kernel = buildKernel(context, device);
    cache.kernelMap[queue] = kernel;
    cache.openCLDeviceName = "OpenCL: " + deviceName(device);
    return kernel;
}

void copySource(cl_command_queue queue, const float* p_Input, float* p_Output, int p_Width, int p_Height,
                int components)
{
    const size_t bytes = size_t(p_Width) * size_t(p_Height) * size_t(components) * sizeof(float);
    clEnqueueCopyBuffer(queue, asBuffer(p_Input), asBuffer(p_Output), 0, 0, bytes, 0, nullptr, nullptr);
}

void CL_CALLBACK releaseTableWhenDone(cl_event done, cl_int, void* table)
{
    clReleaseMemObject(static_cast<cl_mem>(table));
    clReleaseEvent(done);
}

// The table buffer goes once the kernel that reads it has finished; the
// caller does not wait for that.
void releaseTable(cl_mem table, cl_event launched)
{
    if (launched != nullptr) {
        if (clSetEventCallback(launched, CL_COMPLETE, releaseTableWhenDone, table) == CL_SUCCESS) {
            return;
        }
        clWaitForEvents(1, &launched);
        clReleaseEvent(launched);
    }
    clReleaseMemObject(table);
}

// Sets the arguments of the shared kernel and enqueues it; the caller holds
// the cache's lock, so two renders on one queue do not interleave here.
// Returns the launch's event, or null when it was not launched.
cl_event launchKernel(cl_command_queue queue, cl_kernel kernel, cl_device_id device, cl_mem table,
                      int p_Width, int p_Height, const float* p_Input, float* p_Output, int lutSize,
                      float blend, float inputRange0, float inputRange1m0, int components)
{
    const cl_mem input = asBuffer(p_Input);
    const cl_mem output = asBuffer(p_Output);
    cl_int error = CL_SUCCESS;
    error |= clSetKernelArg(kernel, 0, sizeof(int), &p_Width);
    error |= clSetKernelArg(kernel, 1, sizeof(int), &p_Height);
    error |= clSetKernelArg(kernel, 2, sizeof(float), &inputRange0);
    error |= clSetKernelArg(kernel, 3, sizeof(float), &inputRange1m0);
    error |= clSetKernelArg(kernel, 4, sizeof(int), &components);
    error |= clSetKernelArg(kernel, 5, sizeof(int), &lutSize);
    CheckError(error, "Unable to set kernel arguments LutSize");
    error |= clSetKernelArg(kernel, 6, sizeof(float), &blend);
    CheckError(error, "Unable to set kernel arguments Blend");
    error |= clSetKernelArg(kernel, 7, sizeof(cl_mem), &table);
    CheckError(error, "Unable to set kernel arguments LUT");
    error |= clSetKernelArg(kernel, 8, sizeof(cl_mem), &input);
    error |= clSetKernelArg(kernel, 9, sizeof(cl_mem), &output);
    CheckError(error, "Unable to set kernel arguments");
    if (error != CL_SUCCESS) {
        copySource(queue, p_Input, p_Output, p_Width, p_Height, components);
        return nullptr;
    }

    size_t groupWidth = 0;
    clGetKernelWorkGroupInfo(kernel, device, CL_KERNEL_WORK_GROUP_SIZE, sizeof(groupWidth), &groupWidth, nullptr);
    if (groupWidth == 0) {
        groupWidth = 1;
    }
    const size_t local[2] = {groupWidth, 1};
    const size_t global[2] = {groupWidth * ((size_t(p_Width) + groupWidth - 1) / groupWidth), size_t(p_Height)};
    cl_event launched = nullptr;
    if (clEnqueueNDRangeKernel(queue, kernel, 2, nullptr, global, local, 0, nullptr, &launched) != CL_SUCCESS) {
        return nullptr;
    }
    return launched;
}

} // namespace

void RunOpenCLKernel(void* p_CmdQ, int p_Width, int p_Height, const float* p_Input, float* p_Output,
                     const float* p_Lut, int lutSize, float blend, float inputRange0, float inputRange1m0,
                     int components, OFX::StringParam* status)
{
    cl_command_queue queue = static_cast<cl_command_queue>(p_CmdQ);
    HostQueueCache& cache = hostQueueCache();
    cl_device_id device = nullptr;
    cl_context context = nullptr;
    cl_kernel kernel = nullptr;
    {
        LockerScope lock(cache.locker);
        device = queueDevice(cache, queue);
        context = queueContext(queue);
        if (device != nullptr && context != nullptr) {
            kernel = queueKernel(cache, queue, context, device);
        }
        publishStatus(status, cache.openCLDeviceName);
    }
    if (p_Width < 1 || p_Height < 1) {
        return;
    }
    if (lutSize < 1 || kernel == nullptr) {
        copySource(queue, p_Input, p_Output, p_Width, p_Height, components);
        return;
    }

    const size_t tableBytes = size_t(lutSize) * size_t(lutSize) * size_t(lutSize) * 4 * sizeof(float);
    cl_int error = CL_SUCCESS;
    cl_mem table = clCreateBuffer(context, CL_MEM_READ_ONLY | CL_MEM_COPY_HOST_PTR, tableBytes,
                                  const_cast<float*>(p_Lut), &error);
    CheckError(error, "Failed to allocate LUT buffer");
    if (table == nullptr) {
        // Without a table the kernel would read through a null buffer.
        copySource(queue, p_Input, p_Output, p_Width, p_Height, components);
        return;
    }
    cl_event launched = nullptr;
    {
        LockerScope lock(cache.locker);
        launched = launchKernel(queue, kernel, device, table, p_Width, p_Height, p_Input, p_Output, lutSize,
                                blend, inputRange0, inputRange1m0, components);
    }
    releaseTable(table, launched);
}
