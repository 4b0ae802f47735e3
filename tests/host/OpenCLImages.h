// Device memory for an OpenCL render: each image the plug-in fetches becomes an OpenCL
// buffer on the context of the host's queue holding its pixels as packed rows; output
// buffers are read back into their TestImages when the render is over. A TestImage placed
// against an inaccessible page gets a buffer over host memory placed the same way.
#pragma once

#include "tests/host/Effect.h"

#include <map>
#include <memory>
#include <mutex>

namespace testhost {

class OpenCLImages : public DeviceMemory {
public:
    explicit OpenCLImages(void* queue);
    ~OpenCLImages() override;

    void* dataFor(const std::shared_ptr<TestImage>& image, bool output) override;
    // Waits for the queue and copies output buffers back.
    void finish();

private:
    struct Buffer {
        std::shared_ptr<TestImage> image;
        void* mem;
        bool output;
        std::shared_ptr<ImageMemory> hostMemory;  // behind a guarded image's buffer
    };
    void* queue_;
    void* context_ = nullptr;
    std::mutex mutex_;
    std::map<const TestImage*, Buffer> buffers_;
};

// A real OpenCL context and command queue on the first device of the first platform
// (PoCL's CPU device here), for handing to a plug-in in an OpenCL render.
class OpenCLQueue {
public:
    // Throws std::runtime_error when there is no OpenCL platform or device.
    OpenCLQueue();
    ~OpenCLQueue();
    OpenCLQueue(const OpenCLQueue&) = delete;
    OpenCLQueue& operator=(const OpenCLQueue&) = delete;

    void* queue() const { return queue_; }      // a cl_command_queue
    void* context() const { return context_; }  // a cl_context
    std::string deviceName() const;

private:
    void* device_ = nullptr;
    void* context_ = nullptr;
    void* queue_ = nullptr;
};

}  // namespace testhost
