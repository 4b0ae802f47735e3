#pragma once
// The effect instance: one per use of the effect in the host's project. It owns the current LUT,
// its clips' and parameters' handles, the two files shared with the desktop application and the
// flags that coordinate it with its watcher thread.

#include <atomic>
#include <string>

#include "effect/GuardedLut.h"
#include "effect/MemoryMappingFile.h"
#include "effect/SharedFileLayouts.h"
#include "ofx/ImageEffect.h"

class ImageRender;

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

    void setupAndProcess(ImageRender& processor, const OFX::RenderArguments& args);

    // Replaces the current LUT; renders meanwhile copy the source. Virtual so that a test host
    // holding the instance reaches the bundle's own code.
    virtual void makeLutCurrent(const Lut& lut);
    int getPluginId() const { return pluginId; }

    void setPluginID(int id);

private:
    // Rebuilds the current LUT from the stored-LUT parameters. Placeholder until the LUT is
    // stored there: it only ends the replacement, leaving the instance without a LUT.
    void loadSettings();

    OFX::Clip* srcClip = nullptr;
    OFX::Clip* dstClip = nullptr;
    GuardedLut currentLut;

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
};
