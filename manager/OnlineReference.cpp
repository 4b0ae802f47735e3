/*
 * Turns online cell references into three things by cutting strings at '/' and ':': the folder to
 * open, the display path of a handed-back LUT, and the web address a link cell opens.
 */
#include "manager/OnlineReference.h"

#include "manager/ListingEntries.h"

#include <cctype>

namespace {

// The text before the last '/', or "" when there is none.
std::string parentOf(const std::string& text) {
    const size_t at = text.rfind('/');
    return at == std::string::npos ? std::string() : text.substr(0, at);
}

bool startsWithNoCase(const std::string& text, const std::string& prefix) {
    // The prefix is compared exactly as given and only the text is folded to lowercase, so the
    // prefix must already be lowercase.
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
    // Each pass cuts at the last '/' and counts one step. For A/B/../../ the first pass gives
    // A/B/../.. and the second gives A/B/.., which holds no "../" and ends the loop.
    while (reference.find("../") != std::string::npos) {
        reference = parentOf(reference);
        ++steps;
    }
    if (steps == 0)
        return std::nullopt;
    // Drops the leftover ".." component. For A/B/../ the loop leaves A/B/.., this gives A/B, and
    // the single step takes previousFolder from its last component (B) and leaves folder A.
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

std::string displayPath(const std::string& folder, const std::string& separator,
                        const std::string& name) {
    return folder.empty() ? name : folder + separator + name;
}

std::string linkAddress(const std::string& address) {
    if (startsWithNoCase(address, "http://") || startsWithNoCase(address, "https://"))
        return address;
    // With no ':' at all, rfind gives npos and npos + 1 wraps to 0, so the whole text is kept
    // after "http:".
    return "http:" + address.substr(address.rfind(':') + 1);
}
