#include "manager/OnlineReference.h"

#include "manager/ListingEntries.h"
#include "support/StringUtils.h"

#include <cctype>
#include <stdexcept>
#include <vector>

namespace {

// The text before the last '/', or "" when there is none.
std::string parentOf(const std::string& text) {
    const size_t at = text.rfind('/');
    return at == std::string::npos ? std::string() : text.substr(0, at);
}

bool startsWithNoCase(const std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    return true;
}

}  // namespace

std::optional<FolderClimb> climbFolderReference(std::string reference) {
    int steps = 0;
    while (reference.find("../") != std::string::npos) {
        reference = parentOf(reference);
        ++steps;
    }
    if (steps == 0)
        return std::nullopt;
    if (reference.find('/') != std::string::npos)
        reference = parentOf(reference);
    FolderClimb climb;
    for (; steps >= 1; --steps) {
        if (steps == 1)
            climb.previousFolder = lastComponent(reference, '/');
        reference = parentOf(reference);
    }
    climb.folder = reference;
    return climb;
}

std::optional<OnlineLut> onlineLutOfPath(const std::string& entryPath) {
    const size_t colon = entryPath.find(':');
    if (colon == std::string::npos)
        return std::nullopt;
    const std::string rest = entryPath.substr(colon + 1);
    const std::vector<std::string> fields = split(rest, '|');
    const std::optional<int> id = serviceId(fields.empty() ? rest : fields[0]);
    if (!id)
        throw std::invalid_argument("an online LUT reference without an id: " + rest);
    return OnlineLut{entryPath.substr(0, colon), *id};
}

std::string displayPath(const std::string& folder, const std::string& separator,
                        const std::string& name) {
    return folder.empty() ? name : folder + separator + name;
}

std::string lutWebAddress(const std::string& entryPath) {
    const size_t bar = entryPath.rfind('|');
    return bar == std::string::npos ? std::string() : entryPath.substr(bar + 1);
}

std::string linkAddress(const std::string& entryPath) {
    const size_t colon = entryPath.find(':');
    if (colon == std::string::npos)
        return "http:" + entryPath;
    const std::string url = entryPath.substr(colon + 1);
    if (startsWithNoCase(url, "http://") || startsWithNoCase(url, "https://"))
        return url;
    return "http:" + entryPath.substr(entryPath.rfind(':') + 1);
}
