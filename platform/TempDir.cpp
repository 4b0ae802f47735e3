/*
 * Chooses the fixed temporary folder for the platform at compile time.
 */
#include "platform/TempDir.h"

const char* huemillTempDir()
{
#ifdef __APPLE__
    return "/private/tmp/";
#else
    return "/tmp/";
#endif
}
