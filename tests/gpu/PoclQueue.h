#pragma once

#include <CL/cl.h>

#include <string>
#include <vector>

// A context and an in-order command queue on the first OpenCL device (PoCL's
// CPU device here), made the way a host makes the queue it hands over.
struct PoclQueue
{
    PoclQueue();
    ~PoclQueue();
    PoclQueue(const PoclQueue&) = delete;
    PoclQueue& operator=(const PoclQueue&) = delete;

    // A read-write buffer holding a copy of pixels.
    cl_mem upload(const std::vector<float>& pixels) const;
    std::vector<float> download(cl_mem buffer, size_t count) const;
    void finish() const;
    cl_uint contextReferences() const;
    cl_uint queueReferences() const;
    std::string deviceName() const;

    cl_device_id device = nullptr;
    cl_context context = nullptr;
    cl_command_queue queue = nullptr;
};
