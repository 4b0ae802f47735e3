#include "platform/KeepLoaded.h"

#include <dlfcn.h>

namespace huemill {
namespace platform {

namespace {

// One more reference that is never given back, and the mark that the binary is never unloaded:
// dlclose by whoever loaded it leaves it in place. Only a binary already loaded is pinned; binding
// is RTLD_NOW or RTLD_LAZY.
bool pinLoaded(const char* name, int binding)
{
    return dlopen(name, binding | RTLD_NOLOAD | RTLD_NODELETE) != nullptr;
}

// The names under which the toolkit's window library loads GL for its contexts.
constexpr const char* toolkitGLLibraries[] = {
#if defined(__APPLE__)
    "/System/Library/Frameworks/OpenGL.framework/OpenGL",
#else
    "libGLX.so.0",
    "libGL.so.1",
    "libGL.so",
#endif
};

} // namespace

bool keepThisBinaryLoaded()
{
    Dl_info self{};
    if (dladdr(reinterpret_cast<const void*>(&keepThisBinaryLoaded), &self) == 0 || !self.dli_fname)
        return false;
    return pinLoaded(self.dli_fname, RTLD_NOW);
}

bool keepToolkitGLLoaded()
{
    bool kept = false;
    for (const char* name : toolkitGLLibraries)
        kept = pinLoaded(name, RTLD_LAZY) || kept;
    return kept;
}

} // namespace platform
} // namespace huemill
