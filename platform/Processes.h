#pragma once

#include <string>
#include <vector>

namespace huemill {
namespace platform {

// Ids of the running processes whose name is exactly name (case-sensitive) and whose real user
// id is owner, in no fixed order.
std::vector<int> find_pids(const std::string& name, unsigned owner);

// The real user id of this process: the owner whose processes are the user's own.
unsigned currentUser();

} // namespace platform
} // namespace huemill
