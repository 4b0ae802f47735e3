#pragma once

namespace huemill {
namespace platform {

// Whether a desktop session is there to show windows in (always on Apple; on Linux an X11 or
// Wayland display named in the environment).
bool hasDisplay();

} // namespace platform
} // namespace huemill
