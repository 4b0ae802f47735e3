#pragma once
// The CPU path's own OpenCL device: one context, program and queue for the whole process, set up
// on first use on the first platform's GPU (else CPU) device. Every use is serialised.

#include <cstddef>
#include <mutex>
#include <string>

#include "render/LutParams.h"

class OpenCLImageKernel {
public:
    enum class SetUp { Ready, BuildFailed, Unavailable };
    enum class Pixels { Bytes, Floats };  // RGBA, 8-bit normalised or 32-bit float

    explicit OpenCLImageKernel(std::string programSource);
    ~OpenCLImageKernel();
    OpenCLImageKernel(const OpenCLImageKernel&) = delete;
    OpenCLImageKernel& operator=(const OpenCLImageKernel&) = delete;

    // The process-wide instance with the image kernel program; never destroyed.
    static OpenCLImageKernel& shared();

    // Sets the device up unless that was done. BuildFailed fills `buildError` with the code and
    // the build log; the next call tries again.
    SetUp setUp(std::string& buildError);

    // Runs "apply_lut" over w × h RGBA pixels whose rows lie `sourceRowBytes` and
    // `destinationRowBytes` apart (positive, at least a row's pixels). False when the device is
    // not set up or a step fails (the next setUp then starts again); `destination` holds the
    // result only on success.
    bool apply(const LutParams& lut, int width, int height, Pixels pixels, const void* source,
               std::size_t sourceRowBytes, void* destination, std::size_t destinationRowBytes);

private:
    struct Device;
    std::mutex mutex;
    std::string programSource;
    bool loaded = false;
    Device* device;
};
