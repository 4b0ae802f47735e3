#pragma once

#include <string>
#include <vector>

// The settings file shared with the desktop application, $HOME/.config/HuemillMac/reg.xml: named
// text values on lines of their own, read and rewritten line by line (never parsed as XML), so
// every line the application keeps there survives. Without HOME every value is "" and nothing
// is written. No function but setMarkerFolder reports an error.
// Any number of the plug-in's processes and threads may use it at once: each change is made in a
// copy of its own and renamed into place, one at a time under a lock beside the file
// ("reg.xml.lock"), so the file is always whole and no change is lost. A writer that cannot have
// its turn within a few seconds changes nothing, as when the lock cannot be taken.
// A value is taken only from a file read to its end: a read that fails gives "".

// The value's text, or "" when the file, its line or the value is missing. create also makes a
// missing file from the template; a file that stands there, even an empty one, is kept. A miss of a
// value this plug-in writes itself ("FavoriteLUTFolder", "email", "PersonalAccountPassword")
// inserts an empty line for it where the file has the plug-in's key; any other miss leaves the
// file as it is.
std::string getValueFromReg(const std::string& name, bool create);

// The value's text or "", without creating or rewriting anything.
std::string readValueFromReg(const std::string& name);

// {email, password}, each "" when unset.
std::vector<std::string> getLoginPassword();
void saveLoginPassword(std::string email, std::string password);

// The favourite LUT folder, with its trailing separator; "" when unset.
std::string getMarkerFolder();
// False when the settings file could not be made to hold the folder (it is then unchanged).
bool setMarkerFolder(std::string folder);

// The desktop application's presets folder, beside its executable ("ProgramPath"), or "".
std::string getPresetsPath();
