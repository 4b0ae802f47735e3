#pragma once
// How the LUT Manager follows the references of online cells when they are opened or handed back
// (see ListingEntries.h for what an entry holds).

#include <optional>
#include <string>

// The folder an online folder reference leads to when it climbs with "../": A/B/../ leads to A,
// coming from B; A/B/../../ to the top of the service (""), coming from A.
struct FolderClimb {
    std::string folder;
    std::string previousFolder;
};
// None for a plain reference (no "../"): it is the folder itself.
std::optional<FolderClimb> climbFolderReference(std::string reference);

// Where an online LUT is shown in the effect: folder/name, or the name alone at the top.
std::string displayPath(const std::string& folder, const std::string& separator,
                        const std::string& name);

// The address a link cell opens: the link's address as it is when it is an http or https
// address; otherwise its text after the last ":", under http.
std::string linkAddress(const std::string& address);
