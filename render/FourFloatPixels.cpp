/*
 * Reports whether a frame has four components, and logs a warning when it does not.
 */
#include "render/FourFloatPixels.h"

#include "support/Log.h"

bool takesFourFloatPixels(int components, const char* backEnd)
{
    const bool four = components == 4;
    OFX::Log::warning(!four, "%s: %d-component frame copied without the LUT", backEnd, components);
    return four;
}
