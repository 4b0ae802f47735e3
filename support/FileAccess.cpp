/*
 * Checks whether a path can be accessed in the given way, refusing null, empty or invalid UTF-8
 * paths before calling access().
 */
#include "support/FileAccess.h"

#include <unistd.h>

namespace {

bool isValidUtf8(const unsigned char* s)
{
    while (*s) {
        int more;
        unsigned int code;
        if (*s < 0x80) {
            ++s;
            continue;
        } else if ((*s & 0xE0) == 0xC0) {
            more = 1, code = *s & 0x1F;
        } else if ((*s & 0xF0) == 0xE0) {
            more = 2, code = *s & 0x0F;
        } else if ((*s & 0xF8) == 0xF0) {
            more = 3, code = *s & 0x07;
        } else {
            return false;
        }
        ++s;
        for (int i = 0; i < more; ++i, ++s) {
            // A terminating NUL fails this test, so a cut-off sequence stops at the string's end.
            if ((*s & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (*s & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        static const unsigned int smallest[] = {0, 0x80, 0x800, 0x10000};
        // For example C0 80 decodes to 0, below 0x80, and is rejected as overlong.
        if (code < smallest[more] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
    }
    return true;
}

} // namespace

bool isPathAccessibleFunc(const char* path, AccessKind kind)
{
    if (!path || !*path || !isValidUtf8(reinterpret_cast<const unsigned char*>(path)))
        return false;
    return ::access(path, kind) == 0;
}

bool isPathAccessible(const char* path, AccessKind kind)
{
    return isPathAccessibleFunc(path, kind);
}
