#pragma once
// The entries of one LUT Manager listing: what a local folder or an online listing holds, the kind
// of each entry (EntryMode), the entry path its cell carries and the caption shown under it.
//
// Entry paths: a local entry's full path; an online entry's name, ":", and a reference: a
// folder's service path, a link's address, or a LUT's service id in decimal, followed by "|" and
// a web address when the service gave one.

#include "manager/EntryReference.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct ListingEntry : EntryReference {
    // Online folders and links: the service folder whose icon the cell shows.
    std::string iconFolder;
    // LUTs: the frame seen through the LUT; online folders and links: their icon. RGBA 8-bit,
    // pictureWidth × pictureHeight. Local folders have none.
    std::vector<std::uint8_t> picture;
    int pictureWidth = 0;
    int pictureHeight = 0;
    // The cell's OpenGL texture when it is made ahead of the cell (0: not made); the picture is
    // then gone. Whoever holds the entry deletes it, until a cell takes it over.
    unsigned texture = 0;
};

// The names of a local folder in reading order, hidden names left out: its sub-folders, and every
// regular file (or link to one) whose name holds ".cube" or ".3dl" (letter case as written).
// Both empty when the folder cannot be read.
struct FolderNames {
    std::vector<std::string> folders;
    std::vector<std::string> luts;
};
FolderNames readFolderNames(const std::string& folder);

// The names of a local folder that a listing shows, unsorted: every sub-folder at the front (so
// in the reverse of reading order), and the LUT names of readFolderNames at the end.
std::vector<std::string> findFiltersAndFolders(const std::string& folder);

// EntryMode of a local entry path: .cube or .3dl (any letter case) LUT, else a folder.
int localEntryMode(const std::string& path);

// A service id as std::stoi reads its text in base 10 (leading blanks, a sign, digits; what
// follows is ignored); none without a leading number or when it does not fit an int.
std::optional<int> serviceId(const std::string& text);

// The entry of one element of an online listing; none for an element that cannot be listed (not
// an object, or without the members its kind needs as JSON strings: "id" and "lutname" always,
// "folder" for folders and links, "url" for links).
std::optional<ListingEntry> onlineEntry(const nlohmann::json& element);

// The part of text after its last separator, all of it when there is none.
std::string lastComponent(const std::string& text, char separator);

struct CellLabel {
    std::string caption;  // shown under the cell
    std::string key;      // compared with the folder just left
};
// An online folder's caption is its name without the last character (the service's folder names
// end in a separator); the key is the last component of the reference.
CellLabel cellLabel(const EntryReference& entry, bool online, char separator);

// Decides, cell after cell in listing order, which cells of a new grid are current: the first
// folder cell named like the folder just left, and before it every cell captioned like the
// current LUT. Link cells never are.
class CurrentCells {
public:
    CurrentCells(std::string currentName, std::string previousFolder)
        : currentName(std::move(currentName)), previousFolder(std::move(previousFolder)) {}
    bool isCurrent(const CellLabel& label, int mode);

private:
    std::string currentName;
    std::string previousFolder;
    bool matched = false;
};
