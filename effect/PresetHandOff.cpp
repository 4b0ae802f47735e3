#include "effect/PresetHandOff.h"

#include <unistd.h>

#include "effect/PresetFiles.h"
#include "effect/PresetText.h"
#include "support/MessageBox.h"

void writePresetHandOff(const std::string& text, const std::string& savePath,
                        const std::string& diagnosticPath)
{
    // Removed first, so whatever stood there (a link included) is never written through.
    ::unlink(savePath.c_str());
    writePrivateFile(diagnosticPath, text.data(), text.size());
    const PresetBytes preset = readPresetText(text);
    if (preset.corrupt)
        showMessage("Error!", "Huemill Preset corrupt: data truncated");
    writePrivateFile(savePath, preset.bytes.data(), preset.bytes.size());
}
