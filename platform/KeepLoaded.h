#pragma once

namespace huemill {
namespace platform {

// Keeps the binary that holds this code mapped until the process ends, whatever a host unloads
// later: threads of ours may outlive the host's unload (the reaper of an application started
// without waiting, a watcher finishing its last step) and must not return into freed code.
// False when the binary could not be found or pinned.
bool keepThisBinaryLoaded();

// Keeps the GL library that the window toolkit has loaded for its windows mapped until the
// process ends. The toolkit unloads it when it shuts down; loaded again in the same process, the
// vendor-neutral GL dispatch may find its vendor's library still set up for the first load and
// GLX without frame-buffer configurations. Loads nothing itself; false when no such library is
// loaded.
bool keepToolkitGLLoaded();

} // namespace platform
} // namespace huemill
