// The instance's side of the link to the desktop application: "Open Huemill" publishes the
// source frame and the preset and launches the application; "Get LUT from Huemill" and, when the
// application runs modelessly, the watcher thread take back the LUT it publishes.
#include "effect/GainPlugin.h"

#include <cstdlib>
#include <memory>
#include <system_error>
#include <thread>

#include "effect/DesktopExchange.h"
#include "effect/DesktopLink.h"
#include "effect/HostCall.h"
#include "effect/LutReplacement.h"
#include "effect/ParamNames.h"
#include "effect/PresetHandOff.h"
#include "platform/ThreadName.h"
#include "support/Log.h"
#include "support/MessageBox.h"

namespace {

constexpr std::chrono::seconds kWatcherPoll{1};

}  // namespace

void startLutCheck(GainPlugin* plugin)
{
    // The instance claimed the watcher (threadStarted) before it started this thread.
    huemill::platform::nameThisThread("huemill-watcher");
    while (plugin->isThreadRuning() && plugin->waitForNextPoll())
        plugin->checkUpdateButton();
    plugin->finishThread();
}

bool GainPlugin::threadStarted()
{
    bool finished = true;
    return threadFinished.compare_exchange_strong(finished, false);
}

bool GainPlugin::waitForNextPoll()
{
    return watcherSleep.sleepFor(kWatcherPoll);
}

void GainPlugin::startWatcher()
{
    if (!threadStarted())
        return;  // one watcher per instance
    try {
        std::thread(startLutCheck, this).detach();
    } catch (const std::system_error&) {
        finishThread();
    }
}

void GainPlugin::stopWatcher()
{
    threadRunning = false;
    watcherSleep.wake();
    // Only a step that is taking a LUT can still be running.
    while (!isThreadFinished())
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

void GainPlugin::checkUpdateButton()
{
    try {
        takePublishedLut(true);
    } catch (...) {
        // The watcher goes on with its next poll.
    }
}

void GainPlugin::checkLutMapping()
{
    takePublishedLut(false);
}

std::optional<TakenLut> GainPlugin::claimPublishedLut(SharedFile::Use& refused)
{
    std::lock_guard<std::mutex> hold(linkMutex);
    if (!lutMapping.is_open())
        return std::nullopt;
    LutMapping& published = *lutMapping.data();
    if (loadWord(published.pluginId) != pluginId || loadWord(published.lutReady) != 1)
        return std::nullopt;

    // Only the planes' entries of this edge length are read, and only once they have room.
    const int n = loadWord(published.lutSize);
    if (n >= 1 && n <= LutMapping::kMaxLutSize) {
        const size_t bytes = publishedPlaneBytes(n);
        refused = lutMapping.reserve(
            {{published.redPlane, bytes}, {published.greenPlane, bytes}, {published.bluePlane, bytes}});
        if (refused != SharedFile::Use::Ready)
            return std::nullopt;
    }
    TakenLut taken{publishedLut(published, n), publishedTitle(published)};
    // Cleared as soon as the LUT is copied: a LUT the application publishes while this one is
    // being stored waits for the next take instead of being cleared unseen.
    storeWord(published.lutReady, 0);
    if (taken.lut.getDimSize() < 1) {
        OFX::Log::print(" checkLutMapping LUT size %d ignored", published.lutSize);
        return std::nullopt;
    }
    return taken;
}

std::pair<int, std::string> GainPlugin::presetIdentity()
{
    std::lock_guard<std::mutex> hold(linkMutex);
    return {pluginId, presetPath};
}

void GainPlugin::takePublishedLut(bool enableButton)
{
    // Claimed when the job runs: a LUT taken meanwhile by another thread is not taken twice.
    replaceStoredLut("checkLutMapping", [this, enableButton] { takePublishedLutNow(enableButton); });
}

void GainPlugin::takePublishedLutNow(bool enableButton)
{
    SharedFile::Use refused = SharedFile::Use::Ready;
    const std::optional<TakenLut> taken = claimPublishedLut(refused);
    // The watcher tries again at its next poll; a command of the user says why nothing came.
    if (refused != SharedFile::Use::Ready && !enableButton)
        tellSharedFilesRefused(refused, "the LUT it published cannot be taken.");
    if (!taken)
        return;
    if (enableButton)
        tryHostCall([this] { update3dlut->setEnabled(true); });

    LutReplacement replacing(lutUsable);
    const Lut& lutNow = taken->lut;
    // Current before it is stored, so "presetInfo" names the LUT taken, not the one it replaces.
    currentLut = lutNow;
    const bool presetTaken = saveSettings(lutNow.getData(), unsigned(lutNow.getDimSize()), lutNow.getInputRange0(),
                                          lutNow.getInputRange1());
    if (!presetTaken)
        tryHostCall([this] { updatePresetInfo(0); });

    const bool inBlock = tryHostCall([this] { beginEditBlock("Test"); });
    if (!modal) {
        // A new value of "error", which evaluates on change, makes the host render again. A host
        // that does not animate it refuses the key-frame calls; the plain value still changes.
        tryHostCall([this] { error->setValueAtTime(0.0, std::rand()); });
        tryHostCall([this] { error->deleteAllKeys(); });
        tryHostCall([this] { error->setValueAtTime(86400.0, std::rand()); });
        trySetValue(error, std::rand());
        tryHostCall([this] { error->setIsSecret(true); });
    }
    trySetValue(lutedittext, "Huemill " + taken->title);
    if (inBlock)
        tryHostCall([this] { endEditBlock(); });
}

void GainPlugin::openHuemill(double time)
{
    OFX::Log::print("START kParamOpenHuemill");
    if (!srcClip) {
        showMessage("Notification", "No source clip! Please connect Plug-in input before opening editor");
        return;
    }
    if (!srcClip->isConnected()) {
        showMessage("Notification", "Please connect Plug-in input and wait for clip to load before opening editor");
        return;
    }
    const SharedFile::Use files = openSharedFiles();
    if (files != SharedFile::Use::Ready) {
        tellSharedFilesRefused(files, "Huemill cannot be opened from here.");
        return;
    }

    int id;
    {
        std::lock_guard<std::mutex> hold(linkMutex);
        setPluginID(pluginsCount++);
        id = pluginId;
    }
    ImageMapping& image = *imageMapping.data();
    storeWord(image.openRequest, 1);
    storeWord(image.pluginId, id);
    // Whatever leaves this command, the application is not left locked out of the frame.
    SharedFrameLock frameLock(image);
    OFX::Log::print(" kParamOpenHuemill Filemapping locked 1");

    std::unique_ptr<OFX::Image> source(srcClip->fetchImage(time));
    if (!source) {
        OFX::Log::print(" kParamOpenHuemill srcPtr=NULL");
        showMessage("Notification", "Please provide some Plug-in input before opening editor");
        frameLock.release();
        return;
    }

    OFX::Log::print(" kParamOpenHuemill GetBounds");
    const OfxRectI bounds = source->getBounds();
    const int width = bounds.x2 - bounds.x1, height = bounds.y2 - bounds.y1;
    const int bytesPerPixel = source->getPixelBytes();
    if (!frameFits(width, height, bytesPerPixel)) {
        frameLock.release();
        showMessage("Notification", "This frame is too large to hand over to Huemill: at most 4096 x 2160 "
                                    "pixels of 32-bit float RGBA (141,557,760 bytes) fit.");
        return;
    }
    const SharedFile::Use room = imageMapping.reserve({{image.pixels, frameBytes(width, height, bytesPerPixel)}});
    if (room != SharedFile::Use::Ready) {
        frameLock.release();
        tellSharedFilesRefused(room, "Huemill cannot be opened from here.");
        return;
    }
    copyFrame(image, static_cast<const unsigned char*>(source->getPixelData()), source->getRowBytes(), width,
              height, bytesPerPixel);
    OFX::Log::print(" kParamOpenHuemill Image copied, pixelComponentCount = %i", bytesPerPixel);

    const std::string label = srcClip->getLabel();
    OFX::Log::print(" kParamOpenHuemill clipString");
    copyClipLabel(image, label);
    OFX::Log::print(" kParamOpenHuemill Clip name copied");

    storeWord(image.presetSaved, 0);
    storeWord(image.frameWidth, width);
    storeWord(image.frameHeight, height);
    storeWord(image.bytesPerPixel, bytesPerPixel);
    storeWord(image.imageReady, 1);

    LutMapping& lutFile = *lutMapping.data();
    storeWord(lutFile.openRequest, 1);
    storeWord(lutFile.pluginId, id);
    storeWord(lutFile.lutReady, 0);

    const std::string text = fetchCustomParam(kParamPreset)->getValue();

    if (!modal) {
        startWatcher();
        OFX::Log::print(" kParamOpenHuemill non-modal watch thread started");
    }

    bool presetHandedOver = false;
    if (!text.empty()) {
        OFX::Log::print(" kParamOpenHuemill Saving preset");
        presetHandedOver =
            writePresetHandOff(text, presetSavePath, tmpDir + "base64frompreset" + std::to_string(id) + ".uue");
    }
    frameLock.release();
    if (!text.empty() && !presetHandedOver) {
        // Whatever stands at that name is not the user's preset: the application never sees it.
        OFX::Log::print(" kParamOpenHuemill preset not handed over: %s", presetSavePath.c_str());
        showMessage("Error", "The preset could not be handed over to Huemill: " + presetSavePath +
                                 " could not be written as your own file. Huemill opens without the preset.");
    }

    if (presetHandedOver) {
        OFX::Log::print(" kParamOpenHuemill Starting Huemill with preset");
        startHuemill(presetSavePath, modal);
    } else {
        // Handed over as it is: no shell reads it, so nothing needs escaping.
        const std::string path = currentLut.get().getFilePath();
        OFX::Log::print("LUT Path: %s", path.c_str());
        OFX::Log::print(" kParamOpenHuemill Starting Huemill without preset");
        startHuemill(path, modal);
    }

    if (modal)
        checkLutMapping();
    OFX::Log::print("FINISH kParamOpenHuemill");
}

void GainPlugin::updateLutFromHuemill()
{
    // A file that had no room when the instance was made may have some now.
    const SharedFile::Use lutFile = lutMapping.open();
    if (lutFile == SharedFile::Use::NoRoom)
        tellSharedFilesRefused(lutFile, "the LUT it published cannot be taken.");
    checkLutMapping();
    presetInfo->setValue(presetInfo->getValue());
}

SharedFile::Use GainPlugin::openSharedFiles()
{
    const SharedFile::Use image = imageMapping.open();
    const SharedFile::Use lut = lutMapping.open();
    if (image == SharedFile::Use::Unusable || lut == SharedFile::Use::Unusable)
        return SharedFile::Use::Unusable;
    return image != SharedFile::Use::Ready ? image : lut;
}

void GainPlugin::tellSharedFilesRefused(SharedFile::Use why, const std::string& consequence)
{
    const std::string reason = why == SharedFile::Use::NoRoom
                                   ? "There is no room in " + tmpDir + " for the exchange with Huemill"
                                   : "The files shared with Huemill could not be opened in " + tmpDir;
    showMessage("Notification", reason + ", so " + consequence);
}
