#pragma once
// Launching the Huemill desktop application and the checks before it: the settings it needs,
// its version, and whether it already runs.

#include <string>

// Whether the application is run modally: the settings value "ModalPluginMode" missing, empty
// or "1".
bool isModalMode();

// Whether the installed application is version 1.5 or newer ("Version"). A missing value
// answers false silently; an older one or one that is not a number shows an "Error" box.
bool isNewVersion();

// Whether a process of exactly this name runs under the user's own real user id.
bool find_pids(const char* name);

// Whether the user's own desktop application ("HuemillMac") runs.
bool isApplicationRunning();

// Starts "ProgramPath" with the arguments "-plugin" and path (left out when empty; "./" in front
// when it begins with "-", so it is never read as an option), without a shell. Modal: returns when the application has ended. Otherwise returns at once; the
// application is reaped in the background when it ends. Nothing is started when the settings
// file is unreadable, the application already runs, "ProgramPath" is empty or the version is
// too old; the user is told which, as the checks say. True when the application was started.
bool startHuemill(const std::string& path, bool modal);
