#pragma once

namespace huemill {
namespace platform {

// Keeps the binary that holds this code mapped until the process ends, whatever a host unloads
// later: threads of ours may outlive the host's unload (the reaper of an application started
// without waiting, a watcher finishing its last step) and must not return into freed code.
// False when the binary could not be found or pinned.
bool keepThisBinaryLoaded();

} // namespace platform
} // namespace huemill
