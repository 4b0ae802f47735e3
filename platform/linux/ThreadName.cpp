#include "platform/ThreadName.h"

#include <pthread.h>

#include <string>

namespace huemill {
namespace platform {

void nameThisThread(const char* name)
{
    // The kernel refuses names of 16 bytes or more.
    const std::string kept = std::string(name).substr(0, 15);
    pthread_setname_np(pthread_self(), kept.c_str());
}

} // namespace platform
} // namespace huemill
