/*
 * Writes the diagnostic copy of the text first, then decodes the text, warns when it is corrupt
 * and writes the bytes; the diagnostic write's result is ignored.
 */
#include "effect/PresetHandOff.h"

#include "effect/PresetFiles.h"
#include "support/PresetText.h"
#include "support/MessageBox.h"

bool writePresetHandOff(const std::string& text, const std::string& savePath,
                        const std::string& diagnosticPath)
{
    writePrivateFile(diagnosticPath, text.data(), text.size());
    const PresetBytes preset = readPresetText(text);
    if (preset.corrupt)
        showMessage("Error!", "Huemill Preset corrupt: data truncated");
    return writePrivateFile(savePath, preset.bytes.data(), preset.bytes.size());
}
