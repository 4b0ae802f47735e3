#pragma once

// OpenCL C source of "apply_lut" over float buffers, the program built on the host's queue.
extern const char* const kBufferKernelSource;
