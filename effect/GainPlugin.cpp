/*
 * Implements the effect instance's construction, teardown, render path and host callbacks. The
 * constructor maps both shared files and creates the LUT Manager window object, whose callbacks
 * lead back into this instance. It then fetches the clip and parameter handles, takes a
 * process-wide instance number that names the preset file, and finally rebuilds the current LUT
 * through replaceStoredLut. render takes the blend value and a copy of the current LUT, then calls
 * setupAndProcess, which fetches both images, checks each image's format and configures the
 * ImageRender. endChanged queues a reload of the stored LUT when one is pending.
 */
#include "effect/GainPlugin.h"

#include <memory>

#include "effect/DesktopLink.h"
#include "effect/ParamNames.h"
#include "manager/LutGallery.h"
#include "ofx/Exceptions.h"
#include "platform/TempDir.h"
#include "render/ImageRender.h"
#include "support/Log.h"

// Each post-increment in the constructor is one atomic fetch-and-add, so instances built at the
// same time on different threads still get distinct numbers.
std::atomic<int> pluginsCount{0};

namespace {

// Bytes per component and components per pixel of the formats render takes; 0 for the others.
int renderableComponentBytes(OFX::BitDepthEnum depth)
{
    // For example, float RGBA gives 4 bytes × 4 components, so 16 bytes per pixel are handed to
    // setSrcImg and setDstImg.
    switch (depth) {
    case OFX::eBitDepthFloat: return 4;
    case OFX::eBitDepthUShort: return 2;
    case OFX::eBitDepthUByte: return 1;
    default: return 0;
    }
}

int renderableComponentCount(OFX::PixelComponentEnum components)
{
    switch (components) {
    case OFX::ePixelComponentRGBA: return 4;
    case OFX::ePixelComponentRGB: return 3;
    default: return 0;
    }
}

}  // namespace

GainPlugin::GainPlugin(OfxImageEffectHandle handle)
    : OFX::ImageEffect(handle),
      imageMapping(imageMappingName, int(sizeof(ImageMapping)), true, true),
      lutMapping(lutMappingName, int(sizeof(LutMapping)), true, true)
{
    // The callbacks go through the virtual onLutFileChosen and onOnlineLutChosen, so an override
    // receives what the window hands back.
    gallery = std::make_shared<LutGallery>([this](std::string path) { onLutFileChosen(path); },
                                           [this](Lut chosen, std::string name, std::string presetText) {
                                               onOnlineLutChosen(chosen, name, presetText);
                                           });
    dstClip = fetchClip(kClipOutput);
    srcClip = fetchClip(kClipSource);
    // tmpDir must be set before setPluginID, which builds both preset paths from it.
    tmpDir = huemillTempDir();
    setPluginID(pluginsCount++);

    lutedittext = fetchStringParam(kParamLutFile);
    lutblend = fetchDoubleParam(kParamBlend);
    lutmanagerbutton = fetchPushButtonParam(kParamLutManager);
    lutbutton = fetchPushButtonParam(kParamReset);
    filebutton = fetchPushButtonParam(kParamChooseFile);
    prev = fetchPushButtonParam(kParamPrev);
    next = fetchPushButtonParam(kParamNext);
    devicename = fetchStringParam(kParamDeviceName);
    presetInfo = fetchStringParam(kParamPresetInfo);
    open3dlut = fetchPushButtonParam(kParamOpenHuemill);
    update3dlut = fetchPushButtonParam(kParamUpdateLut);
    error = fetchIntParam(kParamError);
    lut = fetchCustomParam(kParamLut);
    dimSize = fetchIntParam(kParamDimSize);
    ir0 = fetchDoubleParam(kParamInputRange0);
    ir1 = fetchDoubleParam(kParamInputRange1);
    preset = fetchCustomParam(kParamPreset);

    modal = isModalMode();
    // This runs last, because loadSettings reads the parameter handles fetched above. Running it
    // through replaceStoredLut keeps it from interleaving with any other replacement of the stored
    // LUT.
    replaceStoredLut("loadSettings", [this] { loadSettings(); });
}

GainPlugin::~GainPlugin()
{
    // A window still open ends, and hands nothing back to this instance.
    gallery->close();
    // The watcher is stopped after the window is closed, and before the mapped files and parameter
    // handles go away with the instance.
    stopWatcher();
}

void GainPlugin::setPluginID(int id)
{
    pluginId = id;
    // No separator is added after tmpDir; instance 3 gets "LutPreset3.luc" in that folder.
    // presetSavePath is the same for every instance.
    presetPath = tmpDir + "LutPreset" + std::to_string(id) + ".luc";
    presetSavePath = tmpDir + "LutPresetSave.luc";
}

void GainPlugin::makeLutCurrent(const Lut& value)
{
    // While the assignment runs, lutUsable is false, so a concurrent render passes an edge length
    // of 0 instead of the size of a half-replaced LUT.
    lutUsable = false;
    currentLut = value;
    lutUsable = true;
}

void GainPlugin::render(const OFX::RenderArguments& args)
{
    // The time is recorded before the format check, so even a render that is refused updates it.
    lastRenderTime = args.time;

    // An unsupported output format throws before any image is fetched.
    if (renderableComponentBytes(dstClip->getPixelDepth()) == 0 ||
        renderableComponentCount(dstClip->getPixelComponents()) == 0)
        OFX::throwSuiteStatusException(kOfxStatErrUnsupported);

    ImageRender processor(*this);
    // Read at the render's own time, so an animated Blend follows the frame.
    const double blend = lutblend->getValueAtTime(args.time);
    // The copy keeps the table alive for this render even if the LUT is replaced meanwhile.
    const Lut lutNow = currentLut.get();
    // The table pointer comes from lutNow, which outlives processor.process(); only the edge
    // length depends on lutUsable.
    processor.setLutData(lutNow.getData(), lutUsable ? lutNow.getDimSize() : 0, float(blend));
    processor.setInputRanges(lutNow.getInputRange0(), lutNow.getInputRange1());
    processor.setOFXParams(devicename);
    setupAndProcess(processor, args);
}

void GainPlugin::setupAndProcess(ImageRender& processor, const OFX::RenderArguments& args)
{
    OFX::Log::print("setupAndProcess Start");
    // Owning both images in unique_ptr releases them when any of the exceptions below is thrown.
    std::unique_ptr<OFX::Image> dst(dstClip->fetchImage(args.time));

    OFX::Log::print("setupAndProcess Step 2");
    if (!dst)
        OFX::throwSuiteStatusException(kOfxStatFailed, "no output image");
    const OFX::BitDepthEnum dstDepth = dst->getPixelDepth();
    const OFX::PixelComponentEnum dstComponents = dst->getPixelComponents();

    OFX::Log::print("setupAndProcess Step 3");
    if (srcClip == nullptr)
        OFX::Log::print("setupAndProcess SrcClip=NULL");
    std::unique_ptr<OFX::Image> src(srcClip ? srcClip->fetchImage(args.time) : nullptr);

    OFX::Log::print("setupAndProcess Step 4");
    if (!src)
        OFX::throwSuiteStatusException(kOfxStatFailed, "no source image");
    const OFX::BitDepthEnum srcDepth = src->getPixelDepth();
    const OFX::PixelComponentEnum srcComponents = src->getPixelComponents();

    OFX::Log::print("setupAndProcess Step 5");
    // A mismatch is only logged; below, each image is set up with its own component count and
    // pixel size.
    if (srcDepth != dstDepth || srcComponents != dstComponents)
        OFX::Log::print("setupAndProcess Source and Destination clips have different bit depth or channel count");

    // Each image is described by its own format; one render cannot read or write another.
    const int srcC = renderableComponentCount(srcComponents), srcB = renderableComponentBytes(srcDepth);
    const int dstC = renderableComponentCount(dstComponents), dstB = renderableComponentBytes(dstDepth);
    if (srcC == 0 || srcB == 0 || dstC == 0 || dstB == 0)
        OFX::throwSuiteStatusException(kOfxStatErrUnsupported);

    // The third argument is bytes per pixel: RGB with unsigned short components gives 3 × 2 = 6.
    processor.setSrcImg(src.get(), srcC, srcC * srcB);
    processor.setDstImg(dst.get(), dstC, dstC * dstB);
    processor.setGPURenderArgs(args);
    processor.setRenderWindow(args.renderWindow);
    processor.process();
}

bool GainPlugin::isIdentity(const OFX::IsIdentityArguments& args, OFX::Clip*& identityClip, double& identityTime)
{
    // The answer is false in every case, so the host always calls render; the clip and time are
    // filled in anyway.
    identityClip = srcClip;
    identityTime = args.time;
    return false;
}

void GainPlugin::changedClip(const OFX::InstanceChangedArgs&, const std::string&) {}

void GainPlugin::endChanged(OFX::InstanceChangeReason reason)
{
    // The mark stays until the reload has run, also when it runs after another thread's
    // replacement of the LUT.
    if (reason != OFX::eChangePluginEdit && reloadPending)
        replaceStoredLut("loadSettings", [this] {
            // The mark is tested again when the job actually runs, not only when it was queued.
            if (reloadPending)
                loadSettings();
        });
}
