// The stored LUT and its preset: the hidden parameters that keep them in the host's project, the
// two ways a chosen LUT becomes current, and the preset the desktop application hands back.
#include "effect/GainPlugin.h"

#include <algorithm>
#include <ctime>
#include <exception>
#include <memory>

#include "effect/DesktopExchange.h"
#include "effect/HostCall.h"
#include "effect/LutReplacement.h"
#include "effect/PresetFiles.h"
#include "support/PresetText.h"
#include "effect/ScopeExit.h"
#include "effect/StoredLut.h"
#include "support/Log.h"
#include "support/MessageBox.h"
#include "support/StringUtils.h"

namespace {

// A LUT file's reader may throw for a size line that is not a number: such a file holds no LUT.
Lut readLutFile(const std::string& path)
{
    const int type = ends_with(path, ".3dl") ? 1 : 0;
    std::string blob;  // the reader skips the file's text block, so this stays empty
    try {
        return Lut::loadFromFile(path, blob, true, type);
    } catch (const std::exception& e) {
        OFX::Log::print("applyLutFile: %s: %s", path.c_str(), e.what());
        return Lut();
    }
}

}  // namespace

void GainPlugin::replaceStoredLut(const char* what, std::function<void()> job)
{
    storedLutWrites.run([what, job = std::move(job)] {
        try {
            job();
        } catch (const std::exception& e) {
            OFX::Log::print("%s: %s", what, e.what());
            throw;
        }
    });
}

void GainPlugin::loadSettings()
{
    LutReplacement replacing(lutUsable);
    // A change of the stored LUT that arrives meanwhile marks it again; a reload the host cut
    // short stays pending.
    reloadPending = false;
    bool reloaded = false;
    ScopeExit stillPending([this, &reloaded] {
        if (!reloaded)
            reloadPending = true;
    });

    const int N = dimSize->getValue();
    const std::string text = lut->getValue();
    if (!text.empty()) {
        const double r0 = ir0->getValue();
        const double r1 = ir1->getValue();
        if (N <= 0) {
            // An edge length of 0 makes no LUT, whatever the text: the file is tried below.
            currentLut = Lut(nullptr, 0, float(r0), float(r1));
        } else if (std::optional<Lut> stored = decodeStoredLut(text, N, r0, r1)) {
            currentLut = *stored;
        } else {
            // A text that does not hold N³ entries is no LUT: treated as if nothing were stored.
            OFX::Log::print("loadSettings: stored LUT text of %zu characters holds no LUT of size %d", text.size(),
                            N);
            reportUnreadableStoredLut(N);
        }
    } else if (N > 0) {
        reportUnreadableStoredLut(N);
    }

    if (!currentLut.get().isLoaded()) {
        const std::string file = getFileName();
        if (!file.empty())
            makeChosenLutCurrent(file, std::string(), readLutFile(file));
    }
    reloaded = true;
}

void GainPlugin::reportUnreadableStoredLut(int N)
{
    showMessage("Error",
                "Error reading LUT from preset in HUEMILL OFX Plugin. LUT Size expected: " + std::to_string(N));
}

bool GainPlugin::saveSettings(const float* table, unsigned N, float inputRange0, float inputRange1)
{
    if (N > 0 && table) {
        trySetValue(lut, encodeStoredLut(table, int(N)));
        trySetValue(dimSize, int(N));
        trySetValue(ir0, double(inputRange0));
        trySetValue(ir1, double(inputRange1));
    }
    return pickUpSavedPreset();
}

bool GainPlugin::pickUpSavedPreset()
{
    ImageMapping* shared = imageMapping.data();
    if (!shared || loadWord(shared->presetSaved) == 0)
        return false;
    ScopeExit clearAnnouncement([shared] { storeWord(shared->presetSaved, 0); });
    const auto [id, path] = presetIdentity();
    if (filesize(path.c_str()) == 0xFFFFFFFFu)
        return false;

    SharedFrameLock locked(*shared);
    uint32_t size = 0;
    std::unique_ptr<char[]> bytes(ReadAllBytes(path.c_str(), &size));
    if (!bytes)
        return false;
    const std::string encoded = base64_encode(reinterpret_cast<const unsigned char*>(bytes.get()), size);
    writePrivateFile(tmpDir + "base64frompreset_store" + std::to_string(id) + ".uue", encoded.data(),
                     encoded.size());
    trySetValue(preset, std::to_string(size) + " " + encoded);
    tryHostCall([&] { updatePresetInfo(size); });
    return true;
}

void GainPlugin::applyLutFile(std::string path)
{
    // Read here, so the thread that may run the replacement does not read files for this one.
    const Lut loaded = readLutFile(path);
    // A LUT from a file has no preset.
    replaceStoredLut("applyLutFile", [this, path, loaded] { makeChosenLutCurrent(path, std::string(), loaded); });
}

void GainPlugin::applyLutOnline(Lut lut, std::string name, std::string presetText)
{
    replaceStoredLut("applyLutOnline",
                     [this, lut, name, presetText] { makeChosenLutCurrent(name, presetText, lut); });
}

void GainPlugin::makeChosenLutCurrent(const std::string& name, const std::string& presetText, const Lut& chosen)
{
    LutReplacement replacing(lutUsable);
    trySetValue(lutedittext, name);
    trySetValue(preset, presetText);
    if (chosen.getDimSize() > 0)
        currentLut = chosen;
    const Lut now = currentLut.get();
    saveSettings(now.getData(), unsigned(std::max(now.getDimSize(), 0)), now.getInputRange0(), now.getInputRange1());
    tryHostCall([this] { updatePresetInfo(0); });
}

void GainPlugin::updatePresetInfo(size_t presetBytes)
{
    if (presetBytes == 0)
        presetBytes = estimatePresetBytes(preset->getValue());
    presetInfo->setValue(presetInfoText(currentLut.get().getDimSize(), presetBytes, std::time(nullptr)));
}

std::string GainPlugin::getFileName()
{
    return lutedittext->getValue();
}

void GainPlugin::onLutFileChosen(std::string path)
{
    applyLutFile(path);
}

void GainPlugin::onOnlineLutChosen(Lut lut, std::string name, std::string presetText)
{
    applyLutOnline(lut, name, presetText);
}
