/*
 * Bridges test images and an OpenCL command queue that arrives as an untyped pointer. OpenCLImages
 * finds the queue's context, then lazily makes one device buffer per image, keyed by the image's
 * raw pointer and filled from its packed pixels; finish waits for the queue and copies back only
 * the buffers marked as output. OpenCLQueue builds a context and queue on the first device of the
 * first platform. Buffers are made through dataFor during a render, finish runs after it, and the
 * destructor releases them.
 */
#include "tests/host/OpenCLImages.h"

#include <CL/cl.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace testhost {

// Throws when the handle is not a command queue; the context is only looked up, not retained, so
// whoever made the queue keeps it alive.
OpenCLImages::OpenCLImages(void* queue) : queue_(queue)
{
    cl_context context = nullptr;
    if (clGetCommandQueueInfo(static_cast<cl_command_queue>(queue), CL_QUEUE_CONTEXT, sizeof context, &context,
                              nullptr) != CL_SUCCESS)
        throw std::runtime_error("not an OpenCL command queue");
    context_ = context;
}

OpenCLImages::~OpenCLImages()
{
    for (auto& b : buffers_)
        clReleaseMemObject(static_cast<cl_mem>(b.second.mem));
}

// Repeat calls for one image return its first buffer, and the output flag from that first call is
// kept.
void* OpenCLImages::dataFor(const std::shared_ptr<TestImage>& image, bool output)
{
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = buffers_.find(image.get());
    if (it != buffers_.end())
        return it->second.mem;
    std::vector<uint8_t> packed = image->packedPixels();
    cl_int err = CL_SUCCESS;
    std::shared_ptr<ImageMemory> hostMemory;
    cl_mem mem = nullptr;
    // The buffer lives in the ImageMemory kept in Buffer, so that memory must outlive the cl_mem.
    if (image->placement() != Placement::Heap && !packed.empty()) {
        // The device works in this memory, so a kernel that strays past the frame faults.
        hostMemory = std::make_shared<ImageMemory>(packed.size(), image->placement(), 0);
        std::copy(packed.begin(), packed.end(), hostMemory->data());
        mem = clCreateBuffer(static_cast<cl_context>(context_), CL_MEM_READ_WRITE | CL_MEM_USE_HOST_PTR,
                             packed.size(), hostMemory->data(), &err);
    } else {
        // An empty image still gets a one-byte buffer, since OpenCL rejects a zero size.
        mem = clCreateBuffer(static_cast<cl_context>(context_), CL_MEM_READ_WRITE | CL_MEM_COPY_HOST_PTR,
                             packed.empty() ? 1 : packed.size(), packed.empty() ? nullptr : packed.data(), &err);
    }
    if (err != CL_SUCCESS)
        throw std::runtime_error("clCreateBuffer failed: " + std::to_string(err));
    // Holding the shared_ptr keeps the image alive, so its raw pointer stays a valid key.
    buffers_[image.get()] = Buffer{image, mem, output, hostMemory};
    return mem;
}

void OpenCLImages::finish()
{
    std::lock_guard<std::mutex> lock(mutex_);
    auto queue = static_cast<cl_command_queue>(queue_);
    // Waits for all queued kernels before the blocking reads below.
    clFinish(queue);
    for (auto& b : buffers_) {
        if (!b.second.output)
            continue;
        // Sized from the image's current packed pixels; a failed read leaves the image untouched.
        std::vector<uint8_t> packed(b.second.image->packedPixels().size());
        if (!packed.empty() && clEnqueueReadBuffer(queue, static_cast<cl_mem>(b.second.mem), CL_TRUE, 0,
                                                   packed.size(), packed.data(), 0, nullptr, nullptr) == CL_SUCCESS)
            b.second.image->setPackedPixels(packed);
    }
}

OpenCLQueue::OpenCLQueue()
{
    cl_platform_id platform = nullptr;
    cl_uint platforms = 0;
    // Only the first platform and its first device of any type are taken.
    if (clGetPlatformIDs(1, &platform, &platforms) != CL_SUCCESS || platforms == 0)
        throw std::runtime_error("no OpenCL platform");
    cl_device_id device = nullptr;
    cl_uint devices = 0;
    if (clGetDeviceIDs(platform, CL_DEVICE_TYPE_ALL, 1, &device, &devices) != CL_SUCCESS || devices == 0)
        throw std::runtime_error("no OpenCL device");
    cl_int err = CL_SUCCESS;
    cl_context context = clCreateContext(nullptr, 1, &device, nullptr, nullptr, &err);
    if (err != CL_SUCCESS)
        throw std::runtime_error("clCreateContext failed: " + std::to_string(err));
    cl_command_queue queue = clCreateCommandQueue(context, device, 0, &err);
    // The context is released here because a throwing constructor never runs the destructor.
    if (err != CL_SUCCESS) {
        clReleaseContext(context);
        throw std::runtime_error("clCreateCommandQueue failed: " + std::to_string(err));
    }
    device_ = device;
    context_ = context;
    queue_ = queue;
}

OpenCLQueue::~OpenCLQueue()
{
    clReleaseCommandQueue(static_cast<cl_command_queue>(queue_));
    clReleaseContext(static_cast<cl_context>(context_));
}

std::string OpenCLQueue::deviceName() const
{
    size_t size = 0;
    auto device = static_cast<cl_device_id>(device_);
    // Two-step query: size first, then the text; the size includes the terminating NUL, which the
    // resize trims.
    if (clGetDeviceInfo(device, CL_DEVICE_NAME, 0, nullptr, &size) != CL_SUCCESS || size == 0)
        return std::string();
    std::string name(size, '\0');
    clGetDeviceInfo(device, CL_DEVICE_NAME, size, &name[0], nullptr);
    name.resize(name.find('\0') == std::string::npos ? size : name.find('\0'));
    return name;
}

}  // namespace testhost
