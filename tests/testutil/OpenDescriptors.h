#pragma once

#include <string>
#include <vector>

// What each open descriptor of this process refers to, as /proc/self/fd names it: a file's path
// (" (deleted)" after it once removed), "pipe:[...]", "socket:[...]" and the like. The listing's
// own descriptor is among them.
std::vector<std::string> openDescriptorTargets();
