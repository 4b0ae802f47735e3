/*
 * Lists the LUTs of the current LUT's folder, locally or from the online service, and picks the
 * one to step to; online entries count only when both fields are strings and the id reads as a
 * non-negative int.
 */
#include "effect/LutFolder.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "manager/ListingEntries.h"
#include "online/OnlineAPI.h"
#include "support/StringUtils.h"

std::vector<std::string> findFilters(std::string folder)
{
    // Only the LUT names of the local listing are kept.
    return readFolderNames(folder).luts;
}

namespace {

// A listing's "id" text as a decimal int (optional sign, digits only, within int).
std::optional<int> entryId(const std::string& text)
{
    if (text.empty())
        return std::nullopt;
    const char* begin = text.c_str();
    // A digit is required right after an optional sign, so strtol's leading whitespace is refused:
    // " 5" and "+-5" give nothing.
    if (*begin == '-' || *begin == '+')
        ++begin;
    if (*begin < '0' || *begin > '9')
        return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    // Trailing text or an out-of-range value fails: "12x" stops at x, "99999999999" exceeds int.
    if (errno != 0 || *end != '\0' || value < INT_MIN || value > INT_MAX)
        return std::nullopt;
    return static_cast<int>(value);
}

}  // namespace

std::vector<std::pair<std::string, int>> findFilters(std::string folder, OnlineAPI* api)
{
    std::vector<std::pair<std::string, int>> luts;
    // A folder text naming a .3dl or .cube file, or no service, asks nothing and returns empty.
    if (!api || ends_with(folder, ".3dl") || ends_with(folder, ".cube"))
        return luts;
    const nlohmann::json listing = api->lutBrowse(folder.c_str());
    if (!listing.is_array())
        return luts;
    for (const nlohmann::json& entry : listing) {
        if (!entry.is_object())
            continue;
        const auto id = entry.find("id");
        const auto name = entry.find("lutname");
        if (id == entry.end() || name == entry.end() || !id->is_string() || !name->is_string())
            continue;
        const std::optional<int> number = entryId(id->get_ref<const std::string&>());
        // Negative ids such as "-3" parse but are dropped.
        if (number && *number >= 0)
            luts.emplace_back(name->get_ref<const std::string&>(), *number);
    }
    return luts;
}

std::optional<size_t> neighbourIndex(const std::vector<std::string>& names, const std::string& fileName, bool next)
{
    // Matching is by prefix, so "a" matches "ab.cube". With names {a, b, c}, next from c gives 0
    // and previous from a gives 2.
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i].compare(0, fileName.size(), fileName) != 0)
            continue;
        if (next)
            return i + 1 == names.size() ? 0 : i + 1;
        return i == 0 ? names.size() - 1 : i - 1;
    }
    return std::nullopt;
}
