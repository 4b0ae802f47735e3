#pragma once

#include <string>
#include <vector>

// The settings file shared with the desktop application, $HOME/.config/HuemillMac/reg.xml: named
// text values on lines of their own, read and rewritten line by line (never parsed as XML), so
// every line the application keeps there survives. Without HOME every value is "" and nothing
// is written. No function but setMarkerFolder reports an error.

// The value's text, or "" when the file, its line or the value is missing. create also makes a
// missing file from the template. A miss rewrites the file, inserting an empty line for the
// values this plug-in writes itself ("FavoriteLUTFolder", "email", "PersonalAccountPassword").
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
