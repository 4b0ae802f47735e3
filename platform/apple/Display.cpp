#include "platform/Display.h"

namespace huemill {
namespace platform {

bool hasDisplay()
{
    return true;
}

} // namespace platform
} // namespace huemill
