/*
 * Splits a file-dialog filter list into groups of extensions, using the same splitter at both
 * levels.
 */
#include "platform/FileFilters.h"

namespace huemill {
namespace platform {

namespace {

std::vector<std::string> nonEmptyPieces(const std::string& text, char delimiter)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(delimiter, start);
        // At the last piece, npos takes the rest; "3dl;cube;" gives "3dl", "cube" and a trailing
        // "" that is dropped.
        const std::string piece = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!piece.empty())
            pieces.push_back(piece);
        if (end == std::string::npos)
            return pieces;
        start = end + 1;
    }
}

} // namespace

std::vector<std::vector<std::string>> parseFilterList(const char* filterList)
{
    std::vector<std::vector<std::string>> groups;
    // A null list gives no groups.
    if (!filterList)
        return groups;
    for (const std::string& group : nonEmptyPieces(filterList, ';')) {
        std::vector<std::string> extensions = nonEmptyPieces(group, ',');
        // A group such as ",," is not empty but yields no extensions, so it is dropped here.
        if (!extensions.empty())
            groups.push_back(extensions);
    }
    return groups;
}

} // namespace platform
} // namespace huemill
