#pragma once

namespace huemill {
namespace platform {

// Names the calling thread, as debuggers and the system's process views show it (at most 15
// characters are kept).
void nameThisThread(const char* name);

} // namespace platform
} // namespace huemill
