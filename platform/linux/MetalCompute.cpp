#include "platform/MetalCompute.h"

// Metal exists only on Apple systems.
std::string runMetalLutJob(const MetalLutJob&)
{
    return "Metal is not supported on this device";
}
