#pragma once

#include <string>
#include <vector>

namespace huemill {
namespace platform {

// Ids of the running processes whose name is exactly name (case-sensitive), in no fixed order.
std::vector<int> find_pids(const std::string& name);

} // namespace platform
} // namespace huemill
