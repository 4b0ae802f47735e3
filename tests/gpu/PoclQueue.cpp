/*
 * Gives the GPU tests a context and queue on the first platform's first device, plus blocking
 * helpers to move floats in and out of buffers and to read reference counts. A test constructs one
 * PoclQueue, uploads frames and passes the handles to a render. It then calls finish, and either
 * downloads the result or polls contextReferences and queueReferences. Every OpenCL call goes
 * through check, so any failure throws std::runtime_error naming the call and its code, for
 * example "clFinish failed: -36".
 */
#include "tests/gpu/PoclQueue.h"

#include <stdexcept>
#include <string>

namespace {

void check(cl_int error, const char* what)
{
    if (error != CL_SUCCESS) {
        throw std::runtime_error(std::string(what) + " failed: " + std::to_string(error));
    }
}

} // namespace

PoclQueue::PoclQueue()
{
    cl_platform_id platform = nullptr;
    // Asks for one entry only, so the first platform is always the one used, and likewise the
    // first device of any type.
    check(clGetPlatformIDs(1, &platform, nullptr), "clGetPlatformIDs");
    check(clGetDeviceIDs(platform, CL_DEVICE_TYPE_ALL, 1, &device, nullptr), "clGetDeviceIDs");
    cl_int error = CL_SUCCESS;
    context = clCreateContext(nullptr, 1, &device, nullptr, nullptr, &error);
    check(error, "clCreateContext");
    queue = clCreateCommandQueue(context, device, 0, &error);
    check(error, "clCreateCommandQueue");
}

PoclQueue::~PoclQueue()
{
    clReleaseCommandQueue(queue);
    clReleaseContext(context);
}

// CL_MEM_COPY_HOST_PTR copies the data at creation, so pixels may go once this returns. The
// const_cast only satisfies the API's non-const pointer. The caller owns the buffer and must
// release it.
cl_mem PoclQueue::upload(const std::vector<float>& pixels) const
{
    cl_int error = CL_SUCCESS;
    cl_mem buffer = clCreateBuffer(context, CL_MEM_READ_WRITE | CL_MEM_COPY_HOST_PTR, pixels.size() * sizeof(float),
                                   const_cast<float*>(pixels.data()), &error);
    check(error, "clCreateBuffer");
    return buffer;
}

std::vector<float> PoclQueue::download(cl_mem buffer, size_t count) const
{
    std::vector<float> pixels(count);
    // CL_TRUE makes the read blocking, so the vector holds the data when it is returned.
    check(clEnqueueReadBuffer(queue, buffer, CL_TRUE, 0, count * sizeof(float), pixels.data(), 0, nullptr, nullptr),
          "clEnqueueReadBuffer");
    return pixels;
}

void PoclQueue::finish() const
{
    check(clFinish(queue), "clFinish");
}

cl_uint PoclQueue::contextReferences() const
{
    cl_uint count = 0;
    check(clGetContextInfo(context, CL_CONTEXT_REFERENCE_COUNT, sizeof(count), &count, nullptr), "clGetContextInfo");
    return count;
}

cl_uint PoclQueue::queueReferences() const
{
    cl_uint count = 0;
    check(clGetCommandQueueInfo(queue, CL_QUEUE_REFERENCE_COUNT, sizeof(count), &count, nullptr),
          "clGetCommandQueueInfo");
    return count;
}

std::string PoclQueue::deviceName() const
{
    size_t size = 0;
    // The first call asks only for the name's size. The second fills a zeroed buffer one byte
    // longer, so a terminator is present even if the driver writes none.
    check(clGetDeviceInfo(device, CL_DEVICE_NAME, 0, nullptr, &size), "clGetDeviceInfo");
    std::vector<char> name(size + 1, '\0');
    check(clGetDeviceInfo(device, CL_DEVICE_NAME, size, name.data(), nullptr), "clGetDeviceInfo");
    return name.data();
}
