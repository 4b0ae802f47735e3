#include "platform/CudaDriver.h"

#include <dlfcn.h>

bool isCudaDriverLoaded()
{
    // RTLD_NOLOAD only looks: it never loads the framework.
    void* driver = dlopen("/Library/Frameworks/CUDA.framework/CUDA", RTLD_LAZY | RTLD_NOLOAD);
    if (driver == nullptr) {
        return false;
    }
    dlclose(driver);
    return true;
}
