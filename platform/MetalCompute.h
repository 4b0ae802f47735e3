#pragma once

#include <string>

// One LUT pass over a float frame held in Metal buffers.
struct MetalLutJob
{
    const char* source; // Metal source text with the kernel "apply_lut"
    int width;
    int height;
    const void* input; // the host's MTLBuffer objects
    void* output;
    const float* table; // lutSize³ entries of four floats, host memory
    int lutSize;
    float blend;
    float inputRange0;
    float inputRange1m0;
    int components;
    bool copyOnly; // copy the input to the output instead of running the kernel
};

// Runs the job on the system's default Metal device and waits until it is
// done. Returns "" on success, else why nothing (or nothing more) was done.
std::string runMetalLutJob(const MetalLutJob& job);
