/*
 * Fills PropertySets with the properties the host exposes for its own description, for effect and
 * clip descriptors and their instances, and for images. A final argument of true marks a property
 * the plug-in may write. The host and image sets are wholly read-only, while descriptors are
 * mostly writable. Each instance builder runs on a set that already holds the descriptor's
 * properties: it redeclares every existing property read-only, then adds instance-only ones and
 * re-opens the few an instance may still change. GPU render properties exist only when the GPU
 * render extension is configured, read from the given HostConfig for the host and from
 * currentConfig for effect descriptors.
 */
#include "tests/host/Schemas.h"

#include "tests/host/TestHost.h"

namespace testhost {

void declareHostProperties(PropertySet& p, const HostConfig& c)
{
    // The API version is a two-element int property, {1, 4}.
    p.declareInt(ofx::kPropAPIVersion, {1, 4});
    p.declareString(ofx::kPropType, {ofx::kTypeImageEffectHost});
    p.declareString(ofx::kPropName, {c.name});
    p.declareString(ofx::kPropLabel, {c.label});
    // c.version is passed as the whole value list, so this property's dimension follows the
    // configuration.
    p.declareInt(ofx::kPropVersion, c.version);
    p.declareString(ofx::kPropVersionLabel, {c.versionLabel});
    // No value is given here, so the pointer takes declarePointer's default.
    p.declarePointer(ofx::kPropHostOSHandle);
    p.declareInt(ofx::kImageEffectHostPropIsBackground, {0});
    p.declareString(ofx::kImageEffectHostPropNativeOrigin, {ofx::kHostNativeOriginBottomLeft});
    p.declareInt(ofx::kImageEffectPropSupportsOverlays, {0});
    p.declareInt(ofx::kImageEffectPropSupportsMultiResolution, {1});
    p.declareInt(ofx::kImageEffectPropSupportsTiles, {1});
    p.declareInt(ofx::kImageEffectPropTemporalClipAccess, {1});
    p.declareString(ofx::kImageEffectPropSupportedComponents,
                    {ofx::kImageComponentRGBA, ofx::kImageComponentRGB, ofx::kImageComponentAlpha});
    p.declareString(ofx::kImageEffectPropSupportedContexts,
                    {ofx::kImageEffectContextFilter, ofx::kImageEffectContextGeneral});
    p.declareString(ofx::kImageEffectPropSupportedPixelDepths,
                    {ofx::kBitDepthByte, ofx::kBitDepthShort, ofx::kBitDepthFloat});
    p.declareInt(ofx::kImageEffectPropSupportsMultipleClipDepths, {1});
    p.declareInt(ofx::kImageEffectPropSupportsMultipleClipPARs, {0});
    p.declareInt(ofx::kImageEffectPropSetableFrameRate, {0});
    p.declareInt(ofx::kImageEffectPropSetableFielding, {0});
    p.declareInt(ofx::kImageEffectInstancePropSequentialRender, {0});
    p.declareInt(ofx::kImageEffectPropRenderQualityDraft, {0});
    p.declareInt(ofx::kParamHostPropSupportsCustomInteract, {0});
    p.declareInt(ofx::kParamHostPropSupportsStringAnimation, {1});
    p.declareInt(ofx::kParamHostPropSupportsChoiceAnimation, {1});
    p.declareInt(ofx::kParamHostPropSupportsBooleanAnimation, {1});
    p.declareInt(ofx::kParamHostPropSupportsCustomAnimation, {1});
    p.declareInt(ofx::kParamHostPropSupportsParametricAnimation, {0});
    p.declareInt(ofx::kParamHostPropMaxParameters, {-1});
    // With pages supported, max pages is -1 and the row and column count is {10, 2}; without them
    // these are 0 and {0, 0}.
    p.declareInt(ofx::kParamHostPropMaxPages, {c.pagesSupported ? -1 : 0});
    p.declareInt(ofx::kParamHostPropPageRowColumnCount, {c.pagesSupported ? 10 : 0, c.pagesSupported ? 2 : 0});
    // Without the GPU render extension none of the GPU properties below are declared, so a
    // plug-in's lookup of them fails as unknown.
    if (!c.gpuRenderExtension)
        return;
    // The OpenGL and CUDA stream flags are always "false"; the OpenCL, CUDA and Metal flags are
    // copied from configuration strings.
    p.declareString(ofx::kImageEffectPropOpenGLRenderSupported, {"false"});
    p.declareString(ofx::kImageEffectPropOpenCLRenderSupported, {c.openCLRenderSupported});
    p.declareString(ofx::kImageEffectPropCudaRenderSupported, {c.cudaRenderSupported});
    p.declareString(ofx::kImageEffectPropCudaStreamSupported, {"false"});
    p.declareString(ofx::kImageEffectPropMetalRenderSupported, {c.metalRenderSupported});
}

void declareEffectDescriptor(PropertySet& p, const std::string& bundlePath)
{
    // w names the writable flag so that each writable declaration reads as such.
    const bool w = true;
    p.declareString(ofx::kPropType, {ofx::kTypeImageEffect});
    p.declareString(ofx::kPropLabel, {""}, w);
    p.declareString(ofx::kPropShortLabel, {""}, w);
    p.declareString(ofx::kPropLongLabel, {""}, w);
    // The version starts as an empty int list that the plug-in fills in, unlike the host's own
    // version.
    p.declareIntList(ofx::kPropVersion, {}, w);
    p.declareString(ofx::kPropVersionLabel, {""}, w);
    p.declareString(ofx::kPropPluginDescription, {""}, w);
    // Apart from the type, the bundle path is the only descriptor property the plug-in cannot
    // write.
    p.declareString(ofx::kPluginPropFilePath, {bundlePath});
    p.declareStringList(ofx::kImageEffectPropSupportedContexts, {}, w);
    p.declareString(ofx::kImageEffectPluginPropGrouping, {""}, w);
    p.declareInt(ofx::kImageEffectPluginPropSingleInstance, {0}, w);
    p.declareString(ofx::kImageEffectPluginRenderThreadSafety, {ofx::kImageEffectRenderInstanceSafe}, w);
    p.declareInt(ofx::kImageEffectPluginPropHostFrameThreading, {1}, w);
    p.declarePointer(ofx::kImageEffectPluginPropOverlayInteractV1, nullptr, w);
    p.declareInt(ofx::kImageEffectPropSupportsMultiResolution, {1}, w);
    p.declareInt(ofx::kImageEffectPropSupportsTiles, {1}, w);
    p.declareInt(ofx::kImageEffectPropTemporalClipAccess, {0}, w);
    p.declareStringList(ofx::kImageEffectPropSupportedPixelDepths, {}, w);
    p.declareInt(ofx::kImageEffectPluginPropFieldRenderTwiceAlways, {1}, w);
    p.declareInt(ofx::kImageEffectPropSupportsMultipleClipDepths, {0}, w);
    p.declareInt(ofx::kImageEffectPropSupportsMultipleClipPARs, {0}, w);
    p.declareStringList(ofx::kImageEffectPropClipPreferencesSlaveParam, {}, w);
    // Reads the global currentConfig instead of taking a configuration as an argument.
    if (!currentConfig().gpuRenderExtension)
        return;
    // Every GPU flag starts "false" for the plug-in to change; OpenCLSupported is declared here
    // but not in the host description.
    p.declareString(ofx::kImageEffectPropOpenGLRenderSupported, {"false"}, w);
    p.declareString(ofx::kImageEffectPropOpenCLRenderSupported, {"false"}, w);
    p.declareString(ofx::kImageEffectPropOpenCLSupported, {"false"}, w);
    p.declareString(ofx::kImageEffectPropCudaRenderSupported, {"false"}, w);
    p.declareString(ofx::kImageEffectPropCudaStreamSupported, {"false"}, w);
    p.declareString(ofx::kImageEffectPropMetalRenderSupported, {"false"}, w);
}

void declareEffectInstance(PropertySet& p, const std::string& context)
{
    // What the plug-in described is read-only now, except what an instance may still change.
    for (const std::string& name : p.names())
        p.declare(name, p.type(name), p.dimension(name), false, p.values(name));
    // After the loop above, every descriptor property is read-only, including its type.
    const bool w = true;
    // Replaces the type's value from the host side with the instance type; the plug-in still
    // cannot write it.
    p.set(ofx::kPropType, {PropValue(std::string(ofx::kTypeImageEffectInstance))});
    p.declareString(ofx::kImageEffectPropContext, {context});
    p.declarePointer(ofx::kPropInstanceData, nullptr, w);
    p.declareDouble(ofx::kImageEffectPropProjectSize, {1920.0, 1080.0});
    p.declareDouble(ofx::kImageEffectPropProjectOffset, {0.0, 0.0});
    p.declareDouble(ofx::kImageEffectPropProjectExtent, {1920.0, 1080.0});
    p.declareDouble(ofx::kImageEffectPropProjectPixelAspectRatio, {1.0});
    p.declareDouble(ofx::kImageEffectInstancePropEffectDuration, {100.0});
    p.declareInt(ofx::kImageEffectInstancePropSequentialRender, {0}, w);
    p.declareDouble(ofx::kImageEffectPropFrameRate, {25.0});
    p.declareInt(ofx::kPropIsInteractive, {1});
    // Supports-tiles is redeclared writable with the descriptor's current value, so an instance
    // may still change it.
    p.declare(ofx::kImageEffectPropSupportsTiles, PropType::Int, 1, w, p.values(ofx::kImageEffectPropSupportsTiles));
    // Each GPU render flag the descriptor has stays writable with its value, while CUDA stream and
    // OpenCL supported stay read-only; with the extension off, has fails for every name and
    // nothing changes.
    for (const char* gpu : {ofx::kImageEffectPropOpenGLRenderSupported, ofx::kImageEffectPropOpenCLRenderSupported,
                            ofx::kImageEffectPropCudaRenderSupported, ofx::kImageEffectPropMetalRenderSupported})
        if (p.has(gpu))
            p.declare(gpu, PropType::String, 1, w, p.values(gpu));
}

void declareClipDescriptor(PropertySet& p, const std::string& name)
{
    // The clip name and type are fixed; the three labels default to the name and may be changed.
    const bool w = true;
    p.declareString(ofx::kPropType, {ofx::kTypeClip});
    p.declareString(ofx::kPropName, {name});
    p.declareString(ofx::kPropLabel, {name}, w);
    p.declareString(ofx::kPropShortLabel, {name}, w);
    p.declareString(ofx::kPropLongLabel, {name}, w);
    p.declareStringList(ofx::kImageEffectPropSupportedComponents, {}, w);
    p.declareInt(ofx::kImageEffectPropTemporalClipAccess, {0}, w);
    p.declareInt(ofx::kImageClipPropOptional, {0}, w);
    p.declareString(ofx::kImageClipPropFieldExtraction, {ofx::kImageFieldDoubled}, w);
    p.declareInt(ofx::kImageClipPropIsMask, {0}, w);
    p.declareInt(ofx::kImageEffectPropSupportsTiles, {1}, w);
}

void declareClipInstance(PropertySet& p)
{
    // The same read-only pass as for the effect instance, so everything the plug-in set on the
    // clip descriptor is now fixed.
    for (const std::string& name : p.names())
        p.declare(name, p.type(name), p.dimension(name), false, p.values(name));
    // The instance-only properties are all read-only and start with no depth, no components, and
    // the clip unconnected.
    p.declareString(ofx::kImageEffectPropPixelDepth, {ofx::kBitDepthNone});
    p.declareString(ofx::kImageEffectPropComponents, {ofx::kImageComponentNone});
    p.declareString(ofx::kImageClipPropUnmappedPixelDepth, {ofx::kBitDepthNone});
    p.declareString(ofx::kImageClipPropUnmappedComponents, {ofx::kImageComponentNone});
    p.declareString(ofx::kImageEffectPropPreMultiplication, {ofx::kImageOpaque});
    p.declareDouble(ofx::kImagePropPixelAspectRatio, {1.0});
    p.declareDouble(ofx::kImageEffectPropFrameRate, {25.0});
    p.declareDouble(ofx::kImageEffectPropFrameRange, {0.0, 100.0});
    p.declareString(ofx::kImageClipPropFieldOrder, {ofx::kImageFieldNone});
    p.declareInt(ofx::kImageClipPropConnected, {0});
    p.declareDouble(ofx::kImageEffectPropUnmappedFrameRange, {0.0, 100.0});
    p.declareDouble(ofx::kImageEffectPropUnmappedFrameRate, {25.0});
    p.declareInt(ofx::kImageClipPropContinuousSamples, {0});
}

void declareImage(PropertySet& p, const TestImage& image, void* data, const std::string& uniqueId)
{
    const OfxRectI b = image.bounds();
    // Any component layout other than RGB counts as having alpha, which makes the image
    // premultiplied; RGB is declared opaque.
    const bool hasAlpha = image.components() != Components::RGB;
    p.declareString(ofx::kPropType, {ofx::kTypeImage});
    p.declareString(ofx::kImageEffectPropPixelDepth, {depthName(image.depth())});
    p.declareString(ofx::kImageEffectPropComponents, {componentsName(image.components())});
    p.declareString(ofx::kImageEffectPropPreMultiplication, {hasAlpha ? ofx::kImagePreMultiplied : ofx::kImageOpaque});
    p.declareDouble(ofx::kImageEffectPropRenderScale, {1.0, 1.0});
    p.declareDouble(ofx::kImagePropPixelAspectRatio, {1.0});
    p.declarePointer(ofx::kImagePropData, data);
    // Bounds and region of definition both come from the image bounds, in the order x1, y1, x2,
    // y2.
    p.declareInt(ofx::kImagePropBounds, {b.x1, b.y1, b.x2, b.y2});
    p.declareInt(ofx::kImagePropRegionOfDefinition, {b.x1, b.y1, b.x2, b.y2});
    p.declareInt(ofx::kImagePropRowBytes, {image.rowBytes()});
    p.declareString(ofx::kImagePropField, {ofx::kImageFieldNone});
    p.declareString(ofx::kImagePropUniqueIdentifier, {uniqueId});
}

}  // namespace testhost
