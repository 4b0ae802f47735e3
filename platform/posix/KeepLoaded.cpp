#include "platform/KeepLoaded.h"

#include <dlfcn.h>

namespace huemill {
namespace platform {

bool keepThisBinaryLoaded()
{
    Dl_info self{};
    if (dladdr(reinterpret_cast<const void*>(&keepThisBinaryLoaded), &self) == 0 || !self.dli_fname)
        return false;
    // One more reference that is never given back, and the mark that the binary is never
    // unloaded: dlclose by the host leaves it in place.
    return dlopen(self.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE) != nullptr;
}

} // namespace platform
} // namespace huemill
