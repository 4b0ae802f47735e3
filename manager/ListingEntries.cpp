/*
 * Turns a local directory listing and the elements of an online JSON listing into entries, then
 * derives each cell's caption and which cells are current. readFolderNames feeds
 * findFiltersAndFolders, and onlineEntry checks elements through text and serviceId.
 * CurrentCells::isCurrent compares cellLabel results once per cell in listing order, keeping its
 * matched state between calls.
 */
#include "manager/ListingEntries.h"

#include "manager/EntryMode.h"
#include "support/StringUtils.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <climits>
#include <memory>

namespace {

bool holdsLutExtension(const std::string& name) {
    // The extension may sit anywhere in the name: "a.cube.bak" counts.
    return name.find(".cube") != std::string::npos || name.find(".3dl") != std::string::npos;
}

// Whether the entry is a regular file, a link to one included. A FIFO, device or socket under a
// LUT's name is never offered: opening one could wait for ever or read without end.
bool isRegularFile(DIR* dir, const dirent& entry) {
    if (entry.d_type == DT_REG)
        return true;
    // Other known types are turned away without a system call; only links and unknown types need
    // the stat below.
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN)
        return false;
    struct stat info;
    // fstatat follows a link and looks the name up relative to the open directory, so a dangling
    // link, or a link to a folder, is left out.
    return fstatat(dirfd(dir), entry.d_name, &info, 0) == 0 && S_ISREG(info.st_mode);
}

// The member's text; none when it is missing or not a JSON string.
std::optional<std::string> text(const nlohmann::json& element, const char* member) {
    const auto found = element.find(member);
    if (found == element.end() || !found->is_string())
        return std::nullopt;
    return found->get<std::string>();
}

}  // namespace

FolderNames readFolderNames(const std::string& folder) {
    FolderNames names;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
    if (!dir)
        return names;
    while (const dirent* entry = readdir(dir.get())) {
        const std::string name = entry->d_name;
        // Skips ".", ".." and every hidden name; the empty check guards name[0].
        if (name.empty() || name[0] == '.')
            continue;
        if (entry->d_type == DT_DIR)
            names.folders.push_back(name);
        if (holdsLutExtension(name) && isRegularFile(dir.get(), *entry))
            names.luts.push_back(name);
    }
    return names;
}

std::vector<std::string> findFiltersAndFolders(const std::string& folder) {
    const FolderNames found = readFolderNames(folder);
    std::vector<std::string> names(found.folders.rbegin(), found.folders.rend());
    names.insert(names.end(), found.luts.begin(), found.luts.end());
    return names;
}

int localEntryMode(const std::string& path) {
    if (ends_with(path, ".cube"))
        return EntryCube;
    if (ends_with(path, ".3dl"))
        return Entry3dl;
    return EntryFolder;
}

std::optional<int> serviceId(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(begin, &end, 10);
    // For example, "12abc" gives 12 and "abc" gives none; where long is 64 bits, "3000000000"
    // passes strtol but fails the int range check.
    if (end == begin || errno == ERANGE || value < INT_MIN || value > INT_MAX)
        return std::nullopt;
    return static_cast<int>(value);
}

std::optional<ListingEntry> onlineEntry(const nlohmann::json& element) {
    if (!element.is_object())
        return std::nullopt;
    const std::optional<std::string> idText = text(element, "id");
    const std::optional<std::string> name = text(element, "lutname");
    if (!idText || !name)
        return std::nullopt;
    const std::optional<int> id = serviceId(*idText);
    if (!id)
        return std::nullopt;

    ListingEntry entry;
    entry.id = *id;
    entry.name = *name;
    // Ids -1 and -2 mark folders and links. A folder's reference is its "folder" text: lutname
    // "Film/" with folder "a/b/" gives the path "Film/:a/b/".
    if (*id == -1 || *id == -2) {
        const std::optional<std::string> folder = text(element, "folder");
        const std::optional<std::string> url = *id == -2 ? text(element, "url") : folder;
        if (!folder || !url)
            return std::nullopt;
        entry.mode = *id == -1 ? EntryFolder : EntryLink;
        entry.iconFolder = *folder;
        entry.reference = *url;
        entry.path = *name + ":" + *url;
        return entry;
    }
    entry.mode = Entry3dl;
    // For example, lutname "Warm" with id "17" gives "Warm:17"; a "URL" member (upper case, unlike
    // a link's "url") appends "|" and its text.
    entry.path = *name + ":" + std::to_string(*id);
    if (const std::optional<std::string> web = text(element, "URL")) {
        entry.webAddress = *web;
        entry.path += "|" + *web;
    }
    return entry;
}

std::string lastComponent(const std::string& text, char separator) {
    const size_t at = text.rfind(separator);
    // For example, "a/b/c" with '/' gives "c", and "a/b/" gives an empty string.
    return at == std::string::npos ? text : text.substr(at + 1);
}

CellLabel cellLabel(const EntryReference& entry, bool online, char separator) {
    if (!online)
        return {entry.name, lastComponent(entry.name, separator)};
    std::string caption = entry.name;
    // For example, "Film/" is captioned "Film"; the empty check keeps pop_back off an empty name.
    if (entry.mode == EntryFolder && !caption.empty())
        caption.pop_back();
    return {caption, lastComponent(entry.reference, separator)};
}

bool CurrentCells::isCurrent(const CellLabel& label, int mode) {
    // Once a folder cell has matched, every later cell answers false.
    if (matched || mode == EntryLink)
        return false;
    // An empty previousFolder never matches, so then only the caption test decides.
    matched = !previousFolder.empty() && label.key == previousFolder && mode == EntryFolder;
    return label.caption == currentName || matched;
}
