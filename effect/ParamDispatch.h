#pragma once
// Which command a parameter change runs. Every change reaches the instance whatever its reason;
// while the LUT Manager window is open only the stored LUT and the "LUT Manager" button act.

#include <string>

enum class ParamCommand {
    None,
    ReloadStoredLut,  // "lut": read the stored LUT again at the end of the change
    LutManager,
    ChooseFile,
    OpenHuemill,
    Next,
    Previous,
    Reset,
    UpdateLut,
};

// lutManagerRunning: whether the LUT Manager window is open now.
ParamCommand paramCommand(const std::string& paramName, bool lutManagerRunning);
