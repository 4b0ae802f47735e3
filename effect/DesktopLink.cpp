/*
 * Checks that the desktop application can be launched, and then launches it. startHuemill runs its
 * checks in a fixed order: the settings file is readable, the user's own application is not
 * already running, "ProgramPath" is set, and isNewVersion accepts the version. The first check
 * that fails logs the reason, in most cases shows a message box, and returns false. When all pass,
 * it builds an argument vector that goes to the platform spawn calls without a shell. Depending on
 * modal, it either waits for the application to end or leaves it running detached. isModalMode and
 * isNewVersion both read their values through getValueFromReg.
 */
#include "effect/DesktopLink.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/Processes.h"
#include "platform/Spawn.h"
#include "support/FileAccess.h"
#include "support/Log.h"
#include "support/MessageBox.h"
#include "support/Settings.h"

namespace {

const char* const kApplicationProcess = "HuemillMac";
const float kLowestVersion = 1.5f;

std::string settingsFile()
{
    const char* home = std::getenv("HOME");
    // With HOME unset, the path starts at the root folder: "/.config/…".
    return std::string(home ? home : "") + "/.config/HuemillMac/reg.xml";
}

// A relative path that begins with "-" would reach the application as an option: "./" in front
// names the same file, since the application starts in this process's folder.
std::string notAnOption(const std::string& path)
{
    // "-x.cube" becomes "./-x.cube"; an empty path or "a.cube" is returned unchanged.
    return !path.empty() && path[0] == '-' ? "./" + path : path;
}

// The command line as a shell would have read it; only ever traced.
std::string commandText(const std::vector<std::string>& arguments, bool modal)
{
    std::string text;
    for (const std::string& argument : arguments)
        text += argument + " ";
    // The trailing "&" marks a detached start, as a shell would background it; nothing executes
    // this text.
    return text + (modal ? "" : "&");
}

}  // namespace

bool isModalMode()
{
    const std::string mode = getValueFromReg("ModalPluginMode", false);
    // A missing or empty value counts as modal, so modal is the default; any value other than "1"
    // is non-modal.
    return mode.empty() || mode == "1";
}

bool isNewVersion()
{
    const std::string value = getValueFromReg("Version", false);
    if (value.empty())
        return false;
    float version = 0.0f;
    // If sscanf reads no number, version stays 0.0, below the minimum, so text that is not a
    // number takes the error path. "1.5" parses to exactly 1.5f and passes; "1.49" fails.
    std::sscanf(value.c_str(), "%f", &version);
    if (version < kLowestVersion) {
        const char* message =
            "Huemill version 1.50 or higher is required for the OFX Plug-in. Please update Huemill.";
        OFX::Log::print(" kParamOpenHuemill Error %s", message);
        showMessage("Error", message);
        return false;
    }
    OFX::Log::print(" kParamOpenHuemill Huemill version %f found", version);
    return true;
}

// A null name answers false without any search.
bool find_pids(const char* name)
{
    // Another account's process of that name says nothing about the user's application.
    return name && !huemill::platform::find_pids(name, huemill::platform::currentUser()).empty();
}

bool isApplicationRunning()
{
    return find_pids(kApplicationProcess);
}

bool startHuemill(const std::string& path, bool modal)
{
    OFX::Log::print(" startHuemill(%s)", path.c_str());

    // This check comes first, so none of the later checks run, and nothing is started, while the
    // settings file cannot be read.
    if (!isPathAccessible(settingsFile().c_str(), ReadAccess)) {
        showMessage("Error",
                    "Huemill OFX Plug-in is not compatible with AppStore version of DaVinci Resolve. Please "
                    "download DaVinci Resolve from Blackmagick site to use this plug-in.");
        return false;
    }

    // A second launch is refused with only a log line, and no message box is shown.
    if (isApplicationRunning()) {
        OFX::Log::print(" kParamOpenHuemill Huemill already running");
        return false;
    }

    const std::string programPath = getValueFromReg("ProgramPath", false);
    if (programPath.empty()) {
        const char* message =
            "Huemill preferences not found. Please install Huemill and run it before using this function.";
        OFX::Log::print(" kParamOpenHuemill Error %s \nFile %s not found", message, path.c_str());
        showMessage("Error", std::string(message) + " \n\nFile " + path + " not found");
        return false;
    }

    if (!isNewVersion())
        return false;

    // Each argument reaches the application as it is: no shell reads the path.
    std::vector<std::string> arguments = {programPath, "-plugin"};
    if (!path.empty())
        arguments.push_back(notAnOption(path));

    OFX::Log::print(" Running Huemill: %s", commandText(arguments, modal).c_str());
    // status is used only for the log. The return value is started, so a modal run that started
    // and then exited with an error still returns true.
    bool started;
    int status;
    if (modal) {
        const huemill::platform::RunResult result = huemill::platform::runAndWait(arguments);
        started = result.started;
        status = result.status;
    } else {
        started = huemill::platform::startDetached(arguments);
        // A detached start has no exit status yet: 0 stands for started and -1 for not started.
        status = started ? 0 : -1;
    }
    OFX::Log::print(" Run result: %i", status);
    return started;
}
