#pragma once
// The effect instance: one per use of the effect in the host's project. It owns the current LUT,
// its clips' and parameters' handles, the two files shared with the desktop application and the
// flags that coordinate it with its watcher thread.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "effect/GuardedLut.h"
#include "effect/MemoryMappingFile.h"
#include "effect/OneAtATime.h"
#include "effect/SharedFileLayouts.h"
#include "effect/WakeableSleep.h"
#include "ofx/ImageEffect.h"

class ImageRender;
class LutGallery;

// A LUT taken from the desktop application and the title it was published with.
struct TakenLut {
    Lut lut;
    std::string title;
};

// Hands out instance numbers, once each, for the life of the process (0 for the first).
extern std::atomic<int> pluginsCount;

class GainPlugin : public OFX::ImageEffect {
public:
    explicit GainPlugin(OfxImageEffectHandle handle);
    ~GainPlugin() override;

    void render(const OFX::RenderArguments& args) override;
    bool isIdentity(const OFX::IsIdentityArguments& args, OFX::Clip*& identityClip, double& identityTime) override;
    void changedClip(const OFX::InstanceChangedArgs& args, const std::string& clipName) override;
    void endChanged(OFX::InstanceChangeReason reason) override;
    // Runs the command of a parameter change, whatever its reason.
    void changedParam(const OFX::InstanceChangedArgs& args, const std::string& paramName) override;

    void setupAndProcess(ImageRender& processor, const OFX::RenderArguments& args);

    // Replaces the current LUT; renders meanwhile copy the source. Virtual so that a test host
    // holding the instance reaches the bundle's own code.
    virtual void makeLutCurrent(const Lut& lut);
    int getPluginId() const { return pluginId; }

    void setPluginID(int id);

    // The stored LUT and its preset, kept in the hidden parameters of the project. Everything that
    // replaces the current and stored LUT runs as one job of storedLutWrites (see there).
    // Loads a .cube or .3dl file and makes it current; a file that does not load leaves the
    // current LUT, which is stored again.
    void applyLutFile(std::string path);
    // Makes a downloaded LUT current with its display name and preset text.
    void applyLutOnline(Lut lut, std::string name, std::string presetText);
    // Rewrites "presetInfo"; 0 estimates the preset's size from the preset text.
    void updatePresetInfo(size_t presetBytes);
    // The value of "lutedittext".
    std::string getFileName();

    // What the LUT Manager hands back: a chosen file, or a downloaded LUT with its display name
    // and preset text. Virtual so that a test host holding the instance reaches the bundle's own
    // code.
    virtual void onLutFileChosen(std::string path);
    virtual void onOnlineLutChosen(Lut lut, std::string name, std::string presetText);

    // The desktop application.
    // "Open Huemill": publishes the source frame at time and the preset (or the current LUT's
    // file) for the application and launches it. A modal launch returns when it has ended, and
    // its LUT is taken then; otherwise the watcher thread takes each LUT it publishes.
    void openHuemill(double time);
    // "Get LUT from Huemill": takes a LUT the application published for this instance.
    void updateLutFromHuemill();
    // Takes the LUT the application published, when one waits for this instance's number. Virtual
    // so that a test host holding the instance reaches the bundle's own code.
    virtual void checkLutMapping();
    // One step of the watcher: enables "Get LUT from Huemill" and takes a waiting LUT.
    void checkUpdateButton();
    // The watcher's flags. threadStarted claims the one watcher of the instance: false when
    // one already runs.
    bool isThreadFinished() const { return threadFinished; }
    bool threadStarted();
    bool isThreadRuning() const { return threadRunning; }
    void finishThread() { threadFinished = true; }
    // The watcher's pause between two steps: false when the instance is going away.
    bool waitForNextPoll();

private:
    void startWatcher();
    // Ends the watcher: it is woken at once, so only a step in progress is waited for.
    void stopWatcher();
    // Takes a LUT the application published for this instance; with enableButton, enables "Get
    // LUT from Huemill" first.
    void takePublishedLut(bool enableButton);
    // Claims the LUT published for this instance, so no other thread takes it: its copy and
    // title, or nothing. A LUT whose planes cannot have room stays waiting: refused says why.
    std::optional<TakenLut> claimPublishedLut(SharedFile::Use& refused);
    // Maps the shared files an earlier try could not map: Ready, or why either cannot be used.
    SharedFile::Use openSharedFiles();
    // Tells the user that the shared files cannot be used for the exchange, and its consequence.
    void tellSharedFilesRefused(SharedFile::Use why, const std::string& consequence);
    // The instance number and the preset file the application saves for it.
    std::pair<int, std::string> presetIdentity();

    // Runs job as the one replacement of the current and stored LUT at a time: here, or right
    // after the one running on another thread (which is never waited for). what names it in the
    // trace log when it fails.
    void replaceStoredLut(const char* what, std::function<void()> job);

    // These run as jobs of replaceStoredLut only.
    // Rebuilds the current LUT from the stored-LUT parameters, or loads the file named in
    // "lutedittext" when they hold none.
    void loadSettings();
    // Stores a LUT of edge length N (nothing when N is 0) and takes a preset file the desktop
    // application announced in the shared image file: true when it took one.
    bool saveSettings(const float* table, unsigned N, float inputRange0, float inputRange1);
    // Shows name and presetText and makes lut current when it holds a LUT; stores the current LUT.
    void makeChosenLutCurrent(const std::string& name, const std::string& presetText, const Lut& lut);
    void takePublishedLutNow(bool enableButton);
    void resetLutNow();
    // Shows the message for a stored LUT of edge length N that cannot be read.
    void reportUnreadableStoredLut(int N);
    // Takes the preset file the desktop application saved for this instance, when it says so:
    // true when it did.
    bool pickUpSavedPreset();

    // Parameter commands.
    // Whether the LUT Manager window is open; while it is, only the stored LUT and the "LUT
    // Manager" button act.
    bool lutManagerRunning() const;
    // "LUT Manager": hands the source frame at time to the window and runs it.
    void openLutManager(double time);
    void chooseLutFile();
    void stepLut(bool next);
    void resetLut();

    OFX::Clip* srcClip = nullptr;
    OFX::Clip* dstClip = nullptr;
    GuardedLut currentLut;
    // The LUT Manager window; shared so that a window still running when the instance goes can
    // finish on its own.
    std::shared_ptr<LutGallery> gallery;

    OFX::StringParam* lutedittext = nullptr;
    OFX::DoubleParam* lutblend = nullptr;
    OFX::PushButtonParam* lutmanagerbutton = nullptr;
    OFX::PushButtonParam* lutbutton = nullptr;
    OFX::PushButtonParam* filebutton = nullptr;
    OFX::PushButtonParam* prev = nullptr;
    OFX::PushButtonParam* next = nullptr;
    OFX::StringParam* devicename = nullptr;
    OFX::StringParam* presetInfo = nullptr;
    OFX::PushButtonParam* open3dlut = nullptr;
    OFX::PushButtonParam* update3dlut = nullptr;
    OFX::IntParam* error = nullptr;
    OFX::CustomParam* lut = nullptr;
    OFX::IntParam* dimSize = nullptr;
    OFX::DoubleParam* ir0 = nullptr;
    OFX::DoubleParam* ir1 = nullptr;
    OFX::CustomParam* preset = nullptr;

    int pluginId = -1;
    bool modal = true;
    std::string imageMappingName = "$LutSharedImage$";
    std::string lutMappingName = "$LutShared$";
    std::string tmpDir;
    std::string presetPath;
    std::string presetSavePath;
    MemoryMappingFile<ImageMapping> imageMapping;
    MemoryMappingFile<LutMapping> lutMapping;

    // Shared with render threads and the watcher thread.
    std::atomic<bool> lutUsable{false};
    std::atomic<bool> reloadPending{false};
    std::atomic<bool> threadRunning{true};
    std::atomic<bool> threadFinished{true};
    std::atomic<double> lastRenderTime{0.0};

    // The instance number and preset paths change on the interface thread while the watcher
    // reads them; a published LUT is claimed under it. Never held across a call to the host: a
    // host may run our parameter writes on its interface thread and wait for them there.
    std::mutex linkMutex;
    // Every replacement of the current and stored LUT (a file or an online LUT chosen, a take
    // from the application, a reload, Reset): the four stored-LUT parameters are written one by
    // one, so one replacement runs at a time and the stored values always belong to one LUT.
    OneAtATime storedLutWrites;
    WakeableSleep watcherSleep;
};

// Body of the watcher thread of an instance in non-modal mode: once a second, takes a LUT the
// desktop application published for it, until the instance goes away.
void startLutCheck(GainPlugin* plugin);
