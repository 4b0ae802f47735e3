#pragma once
// How the LUT Manager reads the entry paths of its cells when they are opened or handed back
// (see ListingEntries.h for what an entry path holds).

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

// An online LUT cell's name and service id.
struct OnlineLut {
    std::string name;
    int id;
};
// From the entry path name:id or name:id|address; none without a ":". Throws
// std::invalid_argument when the id does not begin with a decimal number.
std::optional<OnlineLut> onlineLutOfPath(const std::string& entryPath);

// Where an online LUT is shown in the effect: folder/name, or the name alone at the top.
std::string displayPath(const std::string& folder, const std::string& separator,
                        const std::string& name);

// The web address that came with a LUT (after the last "|" of its entry path), "" when none.
std::string lutWebAddress(const std::string& entryPath);
// The address a link cell opens: the link's own address (after the first ":" of its entry path)
// when it is an http or https address; otherwise its text after the last ":", under http.
std::string linkAddress(const std::string& entryPath);
