#pragma once
// The CPU path's own OpenCL device: one context, program and queue for the whole process, set up
// on first use on the first platform's GPU (else CPU) device. Every use is serialised.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>

#include "render/LutParams.h"

class OpenCLImageKernel {
public:
    enum class SetUp { Ready, BuildFailed, Unavailable };
    enum class Pixels { Bytes, Shorts, Floats };  // RGBA, 8-bit or 16-bit normalised, or 32-bit float

    // One side of a run: RGBA pixels of the run's format in host memory, rows `rowBytes` apart
    // (a whole number of pixels, at least a row's pixels). Only the `bytes` from `first` on
    // belong to the image: nothing past them is read or written.
    struct HostPixels {
        void* first;
        std::size_t rowBytes;
        std::size_t bytes;
    };

    // What one render knows of the table on the device. Its first run compares the table with
    // what the device holds (uploading it when it differs); later runs of the render skip that
    // while the device still holds the same upload.
    struct TableCheck {
        std::uint64_t upload = 0;
    };

    explicit OpenCLImageKernel(std::string programSource);
    ~OpenCLImageKernel();
    OpenCLImageKernel(const OpenCLImageKernel&) = delete;
    OpenCLImageKernel& operator=(const OpenCLImageKernel&) = delete;

    // The process-wide instance with the image kernel program; never destroyed.
    static OpenCLImageKernel& shared();

    // Sets the device up unless that was done. BuildFailed fills `buildError` with the code and
    // the build log; the next call tries again.
    SetUp setUp(std::string& buildError);

    // Runs "apply_lut" over width × height pixels, in the frames' own memory where the device
    // can work there (a CPU device), else through device images. False when the device is not
    // set up, cannot take a run of this size or format, or a step fails; `destination` is whole
    // only on success (a failed run may have written part of it). Only a failure that may pass
    // undoes the set-up (the next setUp starts again): a run beyond the device's limits is
    // refused before any OpenCL call. `check` belongs to one render, whose runs all pass the
    // same table.
    bool apply(const LutParams& lut, TableCheck& check, int width, int height, Pixels pixels,
               const HostPixels& source, const HostPixels& destination);

private:
    struct Device;
    std::mutex mutex;
    std::string programSource;
    bool loaded = false;
    Device* device;
};
