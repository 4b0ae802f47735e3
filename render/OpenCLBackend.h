#pragma once

namespace OFX {
class StringParam;
}

// Applies the LUT to a float frame held in the host's OpenCL buffers, on the
// host's command queue. The program is built once per queue and its kernel
// reused; lutSize 0 copies the source. The call never waits for the device.
// `status` (may be null) receives "OpenCL: " + the device name.
void RunOpenCLKernel(void* p_CmdQ, int p_Width, int p_Height, const float* p_Input, float* p_Output,
                     const float* p_Lut, int lutSize, float blend, float inputRange0, float inputRange1m0,
                     int components, OFX::StringParam* status);
