// The commands that parameter changes run: the LUT Manager, the file chooser, stepping through the
// current LUT's folder (local or online), and Reset.
#include "effect/GainPlugin.h"

#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

#include "effect/HostCall.h"
#include "effect/LutFolder.h"
#include "effect/ParamDispatch.h"
#include "effect/ParamNames.h"
#include "support/PresetText.h"
#include "manager/LutGallery.h"
#include "online/OnlineAPI.h"
#include "platform/FileDialog.h"
#include "support/Log.h"
#include "support/MessageBox.h"
#include "support/StringUtils.h"

namespace {

// Hands the frame to the window as rows of width pixels one after the other, first row first:
// the host's rows may be padded or run downwards in memory.
void handFrame(LutGallery& window, const OFX::Image& image)
{
    const OfxRectI bounds = image.getBounds();
    const int width = bounds.x2 - bounds.x1, height = bounds.y2 - bounds.y1;
    const int channels = image.getPixelComponentCount();
    const int bytesPerPixel = image.getPixelBytes();
    auto* firstRow = static_cast<unsigned char*>(image.getPixelData());
    const long rowStride = image.getRowBytes();
    const long rowBytes = long(width) * bytesPerPixel;
    if (!firstRow || width <= 0 || height <= 0 || rowBytes <= 0 || rowStride == rowBytes) {
        window.updateImage(firstRow, width, height, channels, bytesPerPixel);
        return;
    }
    std::vector<unsigned char> packed(size_t(rowBytes) * size_t(height));
    for (int y = 0; y < height; ++y)
        std::memcpy(packed.data() + size_t(y) * size_t(rowBytes), firstRow + long(y) * rowStride, size_t(rowBytes));
    window.updateImage(packed.data(), width, height, channels, bytesPerPixel);
}

} // namespace

void GainPlugin::changedParam(const OFX::InstanceChangedArgs& args, const std::string& paramName)
{
    switch (paramCommand(paramName, lutManagerRunning())) {
    case ParamCommand::ReloadStoredLut:
        reloadPending = true;  // endChanged reads the stored LUT again
        break;
    case ParamCommand::LutManager:
        openLutManager(args.time);
        break;
    case ParamCommand::ChooseFile:
        chooseLutFile();
        break;
    case ParamCommand::OpenHuemill:
        openHuemill(args.time);
        break;
    case ParamCommand::Next:
        stepLut(true);
        break;
    case ParamCommand::Previous:
        stepLut(false);
        break;
    case ParamCommand::Reset:
        resetLut();
        break;
    case ParamCommand::UpdateLut:
        updateLutFromHuemill();
        break;
    case ParamCommand::None:
        break;
    }
}

bool GainPlugin::lutManagerRunning() const
{
    return gallery->isRunning();
}

void GainPlugin::openLutManager(double time)
{
    OFX::Log::print("LUTManager button pressed");
    std::unique_ptr<OFX::Image> source;
    if (srcClip && srcClip->isConnected())
        source.reset(srcClip->fetchImage(time));
    if (!source) {
        OFX::Log::print("LUTManager error: srcptr = nil");
        showMessage("Error", "Please connect the plug-in to input, wait while media loads and try again");
        return;
    }
    // Held by this call: the instance may be destroyed while its window runs, and nothing of it
    // is touched after the window has gone.
    const std::shared_ptr<LutGallery> window = gallery;
    if (!window->isReadyToStart())
        return;
    const std::string current = getFileName();
    try {
        OFX::Log::print("LUTManager running updateImage");
        handFrame(*window, *source);
        source.reset();  // the window keeps its own thumbnail of the frame
        if (window->isRunning())
            window->stop();
        OFX::Log::print("LUTManager starting gallery");
        window->start(current.c_str());
    } catch (const std::exception& e) {
        // The window reports its own failures; what arrives here is a frame it could not take.
        OFX::Log::print("LUTManager error: %s", e.what());
        showMessage("Error", "The LUT Manager cannot show this frame");
    } catch (...) {
        showMessage("Error", "The LUT Manager cannot show this frame");
    }
}

void GainPlugin::chooseLutFile()
{
    nfdchar_t* chosen = nullptr;
    if (NFD_OpenDialog("3dl;cube;", nullptr, &chosen) != NFD_OKAY || !chosen)
        return;
    const std::string path = chosen;
    std::free(chosen);
    trySetValue(lutedittext, path);
    applyLutFile(path);
}

void GainPlugin::stepLut(bool next)
{
    const std::vector<std::string> parts = getCurrentFolderAndFilePaths(getFileName(), false);
    const std::string& folder = parts[0];
    const std::string& fileName = parts[1];
    const std::string& separator = parts[2];
    const bool local = ends_with(fileName, ".3dl") || ends_with(fileName, ".cube");

    // A client is needed only for this step: downloads stay in the process-wide caches.
    std::optional<OnlineAPI> api;
    std::vector<std::pair<std::string, int>> luts;
    std::vector<std::string> names;
    if (local) {
        names = findFilters(folder);
    } else {
        api.emplace();
        luts = findFilters(folder, &*api);
        for (const auto& entry : luts)
            names.push_back(entry.first);
    }

    const std::optional<size_t> j = neighbourIndex(names, fileName, next);
    if (!j)
        return;
    const std::string path = folder.empty() ? names[*j] : folder + separator + names[*j];
    trySetValue(lutedittext, path);
    if (local) {
        applyLutFile(path);
        return;
    }

    int id = -1;
    for (const auto& entry : luts)
        if (entry.first == names[*j])
            id = entry.second;  // the last entry of that name
    if (id < 0)
        return;
    const MemoryStruct presetBody = api->downloadLutPreset(id);
    const std::string presetText =
        makePresetText(reinterpret_cast<const unsigned char*>(presetBody.memory), presetBody.size);
    applyLutOnline(api->downloadLut(id), path, presetText);
}

void GainPlugin::resetLut()
{
    replaceStoredLut("reset", [this] { resetLutNow(); });
}

void GainPlugin::resetLutNow()
{
    currentLut = Lut(nullptr, 0, 0.0f, 0.0f);  // renders copy the source from now on
    trySetValue(lut, std::string());
    trySetValue(preset, std::string());
    trySetValue(lutedittext, std::string());
    trySetValue(presetInfo, std::string(kParamPresetInfoDefault));
    trySetValue(dimSize, 0);
    reloadPending = true;
}
