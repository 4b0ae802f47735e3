#include "tests/host/Schemas.h"

#include "tests/host/TestHost.h"

namespace testhost {

void declareHostProperties(PropertySet& p, const HostConfig& c)
{
    p.declareInt(kOfxPropAPIVersion, {1, 4});
    p.declareString(kOfxPropType, {kOfxTypeImageEffectHost});
    p.declareString(kOfxPropName, {c.name});
    p.declareString(kOfxPropLabel, {c.label});
    p.declareInt(kOfxPropVersion, c.version);
    p.declareString(kOfxPropVersionLabel, {c.versionLabel});
    p.declarePointer(kOfxPropHostOSHandle);
    p.declareInt(kOfxImageEffectHostPropIsBackground, {0});
    p.declareString(kOfxImageEffectHostPropNativeOrigin, {"OfxHostNativeOriginBottomLeft"});
    p.declareInt(kOfxImageEffectPropSupportsOverlays, {0});
    p.declareInt(kOfxImageEffectPropSupportsMultiResolution, {1});
    p.declareInt(kOfxImageEffectPropSupportsTiles, {1});
    p.declareInt(kOfxImageEffectPropTemporalClipAccess, {1});
    p.declareString(kOfxImageEffectPropSupportedComponents,
                    {kOfxImageComponentRGBA, kOfxImageComponentRGB, kOfxImageComponentAlpha});
    p.declareString(kOfxImageEffectPropSupportedContexts, {kOfxImageEffectContextFilter, kOfxImageEffectContextGeneral});
    p.declareString(kOfxImageEffectPropSupportedPixelDepths, {kOfxBitDepthByte, kOfxBitDepthShort, kOfxBitDepthFloat});
    p.declareInt(kOfxImageEffectPropSupportsMultipleClipDepths, {1});
    p.declareInt(kOfxImageEffectPropSupportsMultipleClipPARs, {0});
    p.declareInt(kOfxImageEffectPropSetableFrameRate, {0});
    p.declareInt(kOfxImageEffectPropSetableFielding, {0});
    p.declareInt(kOfxImageEffectInstancePropSequentialRender, {0});
    p.declareInt(kOfxImageEffectPropRenderQualityDraft, {0});
    p.declareInt(kOfxParamHostPropSupportsCustomInteract, {0});
    p.declareInt(kOfxParamHostPropSupportsStringAnimation, {1});
    p.declareInt(kOfxParamHostPropSupportsChoiceAnimation, {1});
    p.declareInt(kOfxParamHostPropSupportsBooleanAnimation, {1});
    p.declareInt(kOfxParamHostPropSupportsCustomAnimation, {1});
    p.declareInt(kOfxParamHostPropSupportsParametricAnimation, {0});
    p.declareInt(kOfxParamHostPropMaxParameters, {-1});
    p.declareInt(kOfxParamHostPropMaxPages, {c.pagesSupported ? -1 : 0});
    p.declareInt(kOfxParamHostPropPageRowColumnCount, {c.pagesSupported ? 10 : 0, c.pagesSupported ? 2 : 0});
    p.declareString(kOfxImageEffectPropOpenGLRenderSupported, {"false"});
    p.declareString(kOfxImageEffectPropOpenCLRenderSupported, {c.openCLRenderSupported});
    p.declareString(kOfxImageEffectPropCudaRenderSupported, {c.cudaRenderSupported});
    p.declareString(kOfxImageEffectPropCudaStreamSupported, {"false"});
    p.declareString(kOfxImageEffectPropMetalRenderSupported, {c.metalRenderSupported});
}

void declareEffectDescriptor(PropertySet& p, const std::string& bundlePath)
{
    const bool w = true;
    p.declareString(kOfxPropType, {kOfxTypeImageEffect});
    p.declareString(kOfxPropLabel, {""}, w);
    p.declareString(kOfxPropShortLabel, {""}, w);
    p.declareString(kOfxPropLongLabel, {""}, w);
    p.declareIntList(kOfxPropVersion, {}, w);
    p.declareString(kOfxPropVersionLabel, {""}, w);
    p.declareString(kOfxPropPluginDescription, {""}, w);
    p.declareString(kOfxPluginPropFilePath, {bundlePath});
    p.declareStringList(kOfxImageEffectPropSupportedContexts, {}, w);
    p.declareString(kOfxImageEffectPluginPropGrouping, {""}, w);
    p.declareInt(kOfxImageEffectPluginPropSingleInstance, {0}, w);
    p.declareString(kOfxImageEffectPluginRenderThreadSafety, {kOfxImageEffectRenderInstanceSafe}, w);
    p.declareInt(kOfxImageEffectPluginPropHostFrameThreading, {1}, w);
    p.declarePointer(kOfxImageEffectPluginPropOverlayInteractV1, nullptr, w);
    p.declareInt(kOfxImageEffectPropSupportsMultiResolution, {1}, w);
    p.declareInt(kOfxImageEffectPropSupportsTiles, {1}, w);
    p.declareInt(kOfxImageEffectPropTemporalClipAccess, {0}, w);
    p.declareStringList(kOfxImageEffectPropSupportedPixelDepths, {}, w);
    p.declareInt(kOfxImageEffectPluginPropFieldRenderTwiceAlways, {1}, w);
    p.declareInt(kOfxImageEffectPropSupportsMultipleClipDepths, {0}, w);
    p.declareInt(kOfxImageEffectPropSupportsMultipleClipPARs, {0}, w);
    p.declareStringList(kOfxImageEffectPropClipPreferencesSlaveParam, {}, w);
    p.declareString(kOfxImageEffectPropOpenGLRenderSupported, {"false"}, w);
    p.declareString(kOfxImageEffectPropOpenCLRenderSupported, {"false"}, w);
    p.declareString(kOfxImageEffectPropOpenCLSupported, {"false"}, w);
    p.declareString(kOfxImageEffectPropCudaRenderSupported, {"false"}, w);
    p.declareString(kOfxImageEffectPropCudaStreamSupported, {"false"}, w);
    p.declareString(kOfxImageEffectPropMetalRenderSupported, {"false"}, w);
}

void declareEffectInstance(PropertySet& p, const std::string& context)
{
    // What the plug-in described is read-only now, except what an instance may still change.
    for (const std::string& name : p.names())
        p.declare(name, p.type(name), p.dimension(name), false, p.values(name));
    const bool w = true;
    p.set(kOfxPropType, {PropValue(std::string(kOfxTypeImageEffectInstance))});
    p.declareString(kOfxImageEffectPropContext, {context});
    p.declarePointer(kOfxPropInstanceData, nullptr, w);
    p.declareDouble(kOfxImageEffectPropProjectSize, {1920.0, 1080.0});
    p.declareDouble(kOfxImageEffectPropProjectOffset, {0.0, 0.0});
    p.declareDouble(kOfxImageEffectPropProjectExtent, {1920.0, 1080.0});
    p.declareDouble(kOfxImageEffectPropProjectPixelAspectRatio, {1.0});
    p.declareDouble(kOfxImageEffectInstancePropEffectDuration, {100.0});
    p.declareInt(kOfxImageEffectInstancePropSequentialRender, {0}, w);
    p.declareDouble(kOfxImageEffectPropFrameRate, {25.0});
    p.declareInt(kOfxPropIsInteractive, {1});
    p.declare(kOfxImageEffectPropSupportsTiles, PropType::Int, 1, w, p.values(kOfxImageEffectPropSupportsTiles));
    for (const char* gpu : {kOfxImageEffectPropOpenGLRenderSupported, kOfxImageEffectPropOpenCLRenderSupported,
                            kOfxImageEffectPropCudaRenderSupported, kOfxImageEffectPropMetalRenderSupported})
        p.declare(gpu, PropType::String, 1, w, p.values(gpu));
}

void declareClipDescriptor(PropertySet& p, const std::string& name)
{
    const bool w = true;
    p.declareString(kOfxPropType, {kOfxTypeClip});
    p.declareString(kOfxPropName, {name});
    p.declareString(kOfxPropLabel, {name}, w);
    p.declareString(kOfxPropShortLabel, {name}, w);
    p.declareString(kOfxPropLongLabel, {name}, w);
    p.declareStringList(kOfxImageEffectPropSupportedComponents, {}, w);
    p.declareInt(kOfxImageEffectPropTemporalClipAccess, {0}, w);
    p.declareInt(kOfxImageClipPropOptional, {0}, w);
    p.declareString(kOfxImageClipPropFieldExtraction, {kOfxImageFieldDoubled}, w);
    p.declareInt(kOfxImageClipPropIsMask, {0}, w);
    p.declareInt(kOfxImageEffectPropSupportsTiles, {1}, w);
}

void declareClipInstance(PropertySet& p)
{
    for (const std::string& name : p.names())
        p.declare(name, p.type(name), p.dimension(name), false, p.values(name));
    p.declareString(kOfxImageEffectPropPixelDepth, {kOfxBitDepthNone});
    p.declareString(kOfxImageEffectPropComponents, {kOfxImageComponentNone});
    p.declareString(kOfxImageClipPropUnmappedPixelDepth, {kOfxBitDepthNone});
    p.declareString(kOfxImageClipPropUnmappedComponents, {kOfxImageComponentNone});
    p.declareString(kOfxImageEffectPropPreMultiplication, {kOfxImageOpaque});
    p.declareDouble(kOfxImagePropPixelAspectRatio, {1.0});
    p.declareDouble(kOfxImageEffectPropFrameRate, {25.0});
    p.declareDouble(kOfxImageEffectPropFrameRange, {0.0, 100.0});
    p.declareString(kOfxImageClipPropFieldOrder, {kOfxImageFieldNone});
    p.declareInt(kOfxImageClipPropConnected, {0});
    p.declareDouble(kOfxImageEffectPropUnmappedFrameRange, {0.0, 100.0});
    p.declareDouble(kOfxImageEffectPropUnmappedFrameRate, {25.0});
    p.declareInt(kOfxImageClipPropContinuousSamples, {0});
}

void declareImage(PropertySet& p, const TestImage& image, void* data, const std::string& uniqueId)
{
    const OfxRectI b = image.bounds();
    const bool hasAlpha = image.components() != Components::RGB;
    p.declareString(kOfxPropType, {kOfxTypeImage});
    p.declareString(kOfxImageEffectPropPixelDepth, {depthName(image.depth())});
    p.declareString(kOfxImageEffectPropComponents, {componentsName(image.components())});
    p.declareString(kOfxImageEffectPropPreMultiplication, {hasAlpha ? kOfxImagePreMultiplied : kOfxImageOpaque});
    p.declareDouble(kOfxImageEffectPropRenderScale, {1.0, 1.0});
    p.declareDouble(kOfxImagePropPixelAspectRatio, {1.0});
    p.declarePointer(kOfxImagePropData, data);
    p.declareInt(kOfxImagePropBounds, {b.x1, b.y1, b.x2, b.y2});
    p.declareInt(kOfxImagePropRegionOfDefinition, {b.x1, b.y1, b.x2, b.y2});
    p.declareInt(kOfxImagePropRowBytes, {image.rowBytes()});
    p.declareString(kOfxImagePropField, {kOfxImageFieldNone});
    p.declareString(kOfxImagePropUniqueIdentifier, {uniqueId});
}

}  // namespace testhost
