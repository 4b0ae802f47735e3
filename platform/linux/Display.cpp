/*
 * Counts a display as present when either DISPLAY or WAYLAND_DISPLAY is set and not empty.
 */
#include "platform/Display.h"

#include <cstdlib>
#include <initializer_list>

namespace huemill {
namespace platform {

bool hasDisplay()
{
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return true;
    }
    return false;
}

} // namespace platform
} // namespace huemill
