/*
 * Packs one float frame and its LUT into a Metal job, runs it through the platform's Metal layer
 * and logs any failure text.
 */
#include "render/MetalBackend.h"

#include <string>

#include "platform/MetalCompute.h"
#include "render/FourFloatPixels.h"
#include "render/kernels/MetalKernelSource.h"
#include "support/Log.h"

void RunMetalKernel(int p_Width, int p_Height, const float* p_Input, float* p_Output, const float* p_Lut,
                    int lutSize, float blend, float inputRange0, float inputRange1m0, int components)
{
    MetalLutJob job;
    job.source = kMetalKernelSource;
    job.width = p_Width;
    job.height = p_Height;
    job.input = p_Input;
    job.output = p_Output;
    job.table = p_Lut;
    job.lutSize = lutSize;
    job.blend = blend;
    job.inputRange0 = inputRange0;
    job.inputRange1m0 = inputRange1m0;
    job.components = components;
    // A frame of any other component count is only copied, because the kernel steps four floats a
    // pixel.
    job.copyOnly = !takesFourFloatPixels(components, "RunMetalKernel");
    const std::string failure = runMetalLutJob(job);
    // The non-empty check is the condition for logging the returned failure text as an error.
    OFX::Log::error(!failure.empty(), "RunMetalKernel: %s", failure.c_str());
}
