/*
 * Describes the plug-in to the host and builds its instances. The host calls describe first: it
 * sets the labels, the filter and general contexts, float-only bit depth and GPU render flags by
 * what the host reports. Then describeInContext defines the source and output clips and every
 * parameter, adding each to the controls page in the order shown, which is the order the page
 * lists them. createInstance then makes a GainPlugin for each instance; parameters defined here
 * are the ones it uses by name, such as the preset text that openHuemill reads.
 */
#include "effect/GainPluginFactory.h"

#include "effect/DesktopLink.h"
#include "effect/GainPlugin.h"
#include "effect/ParamNames.h"
#include "ofx/HostDescription.h"
#include "platform/KeepLoaded.h"
#include "support/Log.h"
#include "support/StringUtils.h"

namespace {

// Each parameter joins the page right after it is set up; without a page it still exists.
void addToPage(OFX::PageParamDescriptor* page, const OFX::ParamDescriptor* param)
{
    if (page)
        page->addChild(*param);
}

// Only the name and label are set; callers add any further flags to the returned descriptor before
// it joins the page.
OFX::PushButtonParamDescriptor* defineButton(OFX::ImageEffectDescriptor& desc,
                                             const char* name, const char* label)
{
    OFX::PushButtonParamDescriptor* param = desc.definePushButtonParam(name);
    param->setLabel(label);
    return param;
}

// A read-only status line: disabled so the user cannot type into it, while the plug-in itself
// writes it, as updateLutFromHuemill does with presetInfo.
OFX::StringParamDescriptor* defineStatusText(OFX::ImageEffectDescriptor& desc, const char* name, const char* label,
                                             const char* value)
{
    OFX::StringParamDescriptor* param = desc.defineStringParam(name);
    param->setLabel(label);
    param->setDefault(value);
    param->setUseHostNativeOverlayHandle(true);
    param->setEnabled(false);
    return param;
}

// Holds data stored with the instance but never shown, such as the preset text openHuemill hands
// to the application.
OFX::CustomParamDescriptor* defineHiddenCustom(OFX::ImageEffectDescriptor& desc, const char* name)
{
    OFX::CustomParamDescriptor* param = desc.defineCustomParam(name);
    param->setIsSecret(true);
    return param;
}

// Hidden bound of the LUT input range, limited to 0 through kParamInputRangeMax.
OFX::DoubleParamDescriptor* defineInputRange(OFX::ImageEffectDescriptor& desc, const char* name)
{
    OFX::DoubleParamDescriptor* param = desc.defineDoubleParam(name);
    param->setRange(0.0, kParamInputRangeMax);
    param->setIsSecret(true);
    return param;
}

} // namespace

GainPluginFactory::GainPluginFactory()
    : OFX::PluginFactoryHelper<GainPluginFactory>(kPluginIdentifier, kPluginVersionMajor, kPluginVersionMinor)
{
}

// A bundle that cannot be kept loaded is only logged; loading goes on.
void GainPluginFactory::load()
{
    // The watcher, the reaper of a modeless launch and LUT Manager listing workers left in a
    // stalled read run our code on their own threads and may outlive an unload.
    if (!huemill::platform::keepThisBinaryLoaded())
        OFX::Log::print("load: the bundle could not be kept loaded");
}

// Nothing to undo: load only asks for the bundle to stay loaded.
void GainPluginFactory::unload() {}

void GainPluginFactory::describe(OFX::ImageEffectDescriptor& desc)
{
    desc.setLabels(kPluginLabel, kPluginLabel, kPluginLabel);
    desc.setPluginGrouping(kPluginGrouping);
    desc.setPluginDescription(kPluginDescription);

    desc.addSupportedContext(OFX::eContextFilter);
    desc.addSupportedContext(OFX::eContextGeneral);
    desc.addSupportedBitDepth(OFX::eBitDepthFloat);

    desc.setSingleInstance(false);
    // Unsafe means the host makes only one render call at a time across all instances.
    desc.setRenderThreadSafety(OFX::eRenderUnsafe);
    desc.setHostFrameThreading(true);
    desc.setSupportsMultiResolution(false);
    desc.setSupportsTiles(false);
    desc.setTemporalClipAccess(true);
    desc.setRenderTwiceAlways(false);
    desc.setSupportsMultipleClipDepths(false);
    desc.setSupportsMultipleClipPARs(false);

    const OFX::ImageEffectHostDescription& host = *OFX::getImageEffectHostDescription();
    // Each GPU flag is declared only when the host reports that it supports that kind of render.
    if (host.supportsOpenCLRender())
        desc.setSupportsOpenCLRender(true);
    if (host.supportsCudaRender())
        desc.setSupportsCudaRender(true);
    // Metal is declared for every host whose name does not end with kHostWithoutMetal.
    if (!ends_with(host.hostName, kHostWithoutMetal))
        desc.setSupportsMetalRender(true);
}

void GainPluginFactory::describeInContext(OFX::ImageEffectDescriptor& desc, OFX::ContextEnum)
{
    // The source accepts RGBA or RGB, whole frames only, and may be read at other times than the
    // one rendered.
    OFX::ClipDescriptor* source = desc.defineClip(kClipSource);
    source->addSupportedComponent(OFX::ePixelComponentRGBA);
    source->addSupportedComponent(OFX::ePixelComponentRGB);
    source->setTemporalClipAccess(true);
    source->setSupportsTiles(false);
    source->setIsMask(false);

    // The output also allows alpha-only images, which the source does not.
    OFX::ClipDescriptor* output = desc.defineClip(kClipOutput);
    output->addSupportedComponent(OFX::ePixelComponentRGBA);
    output->addSupportedComponent(OFX::ePixelComponentRGB);
    output->addSupportedComponent(OFX::ePixelComponentAlpha);
    output->setSupportsTiles(false);

    OFX::PageParamDescriptor* page = desc.definePageParam(kPageControls);

    addToPage(page, defineHiddenCustom(desc, kParamLut));
    addToPage(page, defineHiddenCustom(desc, kParamPreset));

    OFX::PushButtonParamDescriptor* lutManager = defineButton(desc, kParamLutManager, kParamLutManagerLabel);
    lutManager->setIsSecret(false);
    lutManager->setUseHostNativeOverlayHandle(true);
    addToPage(page, lutManager);

    OFX::PushButtonParamDescriptor* openHuemill = defineButton(desc, kParamOpenHuemill, kParamOpenHuemillLabel);
    openHuemill->setUseHostNativeOverlayHandle(true);
    addToPage(page, openHuemill);

    OFX::StringParamDescriptor* lutFile = desc.defineStringParam(kParamLutFile);
    lutFile->setLabel(kParamLutFileLabel);
    lutFile->setDefault(kParamLutFileDefault);
    lutFile->setUseHostNativeOverlayHandle(true);
    // The LUT file name can be keyed over time.
    lutFile->setAnimates(true);
    addToPage(page, lutFile);

    OFX::DoubleParamDescriptor* blend = desc.defineDoubleParam(kParamBlend);
    blend->setLabel(kParamBlendLabel);
    blend->setDefault(kParamBlendDefault);
    // Blend is both limited and shown as 0 to 1.
    blend->setRange(0.0, 1.0);
    blend->setIncrement(kParamBlendIncrement);
    blend->setDisplayRange(0.0, 1.0);
    addToPage(page, blend);

    addToPage(page, defineButton(desc, kParamChooseFile, kParamChooseFileLabel));

    OFX::PushButtonParamDescriptor* updateLut = defineButton(desc, kParamUpdateLut, kParamUpdateLutLabel);
    // In modal mode the LUT comes back when the application exits: no button needed.
    if (isModalMode())
        updateLut->setIsSecret(true);
    addToPage(page, updateLut);

    addToPage(page, defineButton(desc, kParamPrev, kParamPrevLabel));
    addToPage(page, defineButton(desc, kParamNext, kParamNextLabel));
    addToPage(page, defineButton(desc, kParamReset, kParamResetLabel));

    addToPage(page, defineStatusText(desc, kParamPresetInfo, kParamPresetInfoLabel, kParamPresetInfoDefault));
    addToPage(page, defineStatusText(desc, kParamDeviceName, kParamDeviceNameLabel, kParamDeviceNameDefault));

    // Hidden integer that evaluates on change: takePublishedLutNow writes random values to it so
    // the host renders again.
    OFX::IntParamDescriptor* error = desc.defineIntParam(kParamError);
    error->setAnimates(false);
    error->setEvaluateOnChange(true);
    error->setIsSecret(true);
    addToPage(page, error);

    OFX::IntParamDescriptor* dimSize = desc.defineIntParam(kParamDimSize);
    // Hidden LUT edge length, 0 through kParamDimSizeMax.
    dimSize->setRange(0, kParamDimSizeMax);
    dimSize->setIsSecret(true);
    addToPage(page, dimSize);

    addToPage(page, defineInputRange(desc, kParamInputRange0));
    addToPage(page, defineInputRange(desc, kParamInputRange1));
}

OFX::ImageEffect* GainPluginFactory::createInstance(OfxImageEffectHandle handle, OFX::ContextEnum)
{
    // The context is ignored: each instance gets the same plug-in, whatever the host's context.
    return new GainPlugin(handle);
}
