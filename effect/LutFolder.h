#pragma once
// The LUTs of the current LUT's folder, local or online, for stepping with "Previous"/"Next".

#include <optional>
#include <string>
#include <utility>
#include <vector>

class OnlineAPI;

// The names (without folder) of a local folder's regular files (links to them included) that
// contain ".cube" or ".3dl" (case-sensitive), in the order the system lists them; names beginning
// with "." are skipped.
// Empty when the folder cannot be opened.
std::vector<std::string> findFilters(std::string folder);

// (name, service id) of the LUTs of an online folder ("" is the top), in listing order. Folders,
// links and entries that cannot be read are skipped; a folder text that names a LUT file asks
// nothing and lists nothing.
std::vector<std::pair<std::string, int>> findFilters(std::string folder, OnlineAPI* api);

// The index to step to from the first name that begins with fileName (an empty fileName matches
// the first name): the next one, wrapping to the first, or the previous one, wrapping to the
// last. Nothing when no name matches.
std::optional<size_t> neighbourIndex(const std::vector<std::string>& names, const std::string& fileName, bool next);
