#pragma once

#include <string>
#include <vector>

namespace huemill {
namespace platform {

// The extension groups of a file-dialog filter list: groups separated by ';', extensions within
// a group by ','. Empty groups and extensions are dropped: "3dl;cube;" gives {{"3dl"}, {"cube"}}.
std::vector<std::vector<std::string>> parseFilterList(const char* filterList);

} // namespace platform
} // namespace huemill
