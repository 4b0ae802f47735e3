#pragma once

// Applies the LUT to a float frame held in the host's Metal buffers and waits
// for the device. Failures go to the trace log; where Metal is missing the
// destination is left as it is.
void RunMetalKernel(int p_Width, int p_Height, const float* p_Input, float* p_Output, const float* p_Lut,
                    int lutSize, float blend, float inputRange0, float inputRange1m0, int components);
