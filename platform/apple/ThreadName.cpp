#include "platform/ThreadName.h"

#include <pthread.h>

namespace huemill {
namespace platform {

void nameThisThread(const char* name)
{
    pthread_setname_np(name);
}

} // namespace platform
} // namespace huemill
