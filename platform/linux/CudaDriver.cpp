#include "platform/CudaDriver.h"

#include <dlfcn.h>

bool isCudaDriverLoaded()
{
    // RTLD_NOLOAD only looks: it never loads the library.
    void* driver = dlopen("libcuda.so.1", RTLD_LAZY | RTLD_NOLOAD);
    if (driver == nullptr) {
        return false;
    }
    dlclose(driver);
    return true;
}
