#pragma once
// One entry of a listing as a grid cell keeps it (see ListingEntries.h for what an entry path
// holds).

#include <string>

// What the window acts on when the user chooses an entry: its kind, name, id and reference as the
// listing gave them. Names may hold any character (":" and "|" among them): nothing is read back
// out of the entry path.
struct EntryReference {
    std::string path;
    int mode = 0;  // EntryMode
    // Local entries: the name listed in the folder. Online entries: the service's name.
    std::string name;
    // Online LUTs: the service id.
    int id = 0;
    // Online folders: the service path; online links: the address.
    std::string reference;
    // Online LUTs: the web address the service gave with it, "" without one.
    std::string webAddress;
};
