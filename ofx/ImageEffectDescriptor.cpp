/*
 * Wraps an effect handle during describe so a factory can set the effect's properties and define
 * its clips and parameters. The constructor fetches the property set and the parameter set through
 * the image effect suite. Every setter writes one property into that set, while multi-valued
 * properties are appended at a running index kept per property. A clip or parameter is first
 * defined with the host, and the property set the host returns is wrapped in a descriptor that
 * this object keeps and owns, so the returned pointers stay valid for the descriptor's life. Host
 * failures become exceptions, except for pages, which yield null.
 */
#include "ofx/ImageEffectDescriptor.h"

#include "ofx/Exceptions.h"
#include "ofx/HostSuites.h"
#include "ofx/api/OfxApi.h"
#include "support/Log.h"

namespace OFX {

ImageEffectDescriptor::ImageEffectDescriptor(OfxImageEffectHandle handle) : _handle(handle)
{
    const OfxImageEffectSuiteV1& effects = Private::imageEffectSuite();
    OfxPropertySetHandle props = nullptr;
    // A failing status throws here, so the parameter set is never fetched and no descriptor exists
    // without both handles.
    throwSuiteStatusException(effects.getPropertySet(handle, &props), "effect descriptor properties");
    _props.propSetHandle(props);
    throwSuiteStatusException(effects.getParamSet(handle, &_paramSet), "effect descriptor parameters");
}

void ImageEffectDescriptor::setLabels(const std::string& label, const std::string& shortLabel,
                                      const std::string& longLabel)
{
    setLabel(label);
    _props.propSetString(kOfxPropShortLabel, shortLabel);
    _props.propSetString(kOfxPropLongLabel, longLabel);
}

void ImageEffectDescriptor::setLabel(const std::string& label) { _props.propSetString(kOfxPropLabel, label); }

void ImageEffectDescriptor::setPluginGrouping(const std::string& grouping)
{
    _props.propSetString(kOfxImageEffectPluginPropGrouping, grouping);
}

void ImageEffectDescriptor::setPluginDescription(const std::string& description)
{
    _props.propSetString(kOfxPropPluginDescription, description);
}

void ImageEffectDescriptor::addSupportedContext(ContextEnum context)
{
    // Writes at index _contexts and then advances it, so values accumulate instead of overwriting:
    // adding filter then general fills index 0 then index 1 of the same property.
    _props.propSetString(kOfxImageEffectPropSupportedContexts, mapContextEnumToString(context), _contexts);
    ++_contexts;
}

void ImageEffectDescriptor::addSupportedBitDepth(BitDepthEnum depth)
{
    // The same scheme with its own counter, so depths and contexts are indexed independently of
    // each other.
    _props.propSetString(kOfxImageEffectPropSupportedPixelDepths, mapBitDepthEnumToString(depth), _depths);
    ++_depths;
}

void ImageEffectDescriptor::setSingleInstance(bool single)
{
    // The bool is stored as 0 or 1 in an integer property, as are the other flag setters below.
    _props.propSetInt(kOfxImageEffectPluginPropSingleInstance, single);
}

void ImageEffectDescriptor::setRenderThreadSafety(RenderSafetyEnum safety)
{
    _props.propSetString(kOfxImageEffectPluginRenderThreadSafety, mapRenderSafetyEnumToString(safety));
}

void ImageEffectDescriptor::setHostFrameThreading(bool hostThreading)
{
    _props.propSetInt(kOfxImageEffectPluginPropHostFrameThreading, hostThreading);
}

void ImageEffectDescriptor::setSupportsMultiResolution(bool multiResolution)
{
    _props.propSetInt(kOfxImageEffectPropSupportsMultiResolution, multiResolution);
}

void ImageEffectDescriptor::setSupportsTiles(bool tiles) { _props.propSetInt(kOfxImageEffectPropSupportsTiles, tiles); }

void ImageEffectDescriptor::setTemporalClipAccess(bool temporal)
{
    _props.propSetInt(kOfxImageEffectPropTemporalClipAccess, temporal);
}

void ImageEffectDescriptor::setRenderTwiceAlways(bool twice)
{
    _props.propSetInt(kOfxImageEffectPluginPropFieldRenderTwiceAlways, twice);
}

void ImageEffectDescriptor::setSupportsMultipleClipDepths(bool multiple)
{
    _props.propSetInt(kOfxImageEffectPropSupportsMultipleClipDepths, multiple);
}

void ImageEffectDescriptor::setSupportsMultipleClipPARs(bool multiple)
{
    _props.propSetInt(kOfxImageEffectPropSupportsMultipleClipPARs, multiple);
}

void ImageEffectDescriptor::setGpuSupport(const char* property, bool supported)
{
    // Unlike the other setters, this passes an explicit index 0 and false, the same form the
    // dispatch uses for properties a host may lack.
    _props.propSetString(property, supported ? "true" : "false", 0, false);
}

void ImageEffectDescriptor::setSupportsOpenCLRender(bool supported)
{
    setGpuSupport(kOfxImageEffectPropOpenCLRenderSupported, supported);
}

void ImageEffectDescriptor::setSupportsCudaRender(bool supported)
{
    setGpuSupport(kOfxImageEffectPropCudaRenderSupported, supported);
}

void ImageEffectDescriptor::setSupportsMetalRender(bool supported)
{
    setGpuSupport(kOfxImageEffectPropMetalRenderSupported, supported);
}

ClipDescriptor* ImageEffectDescriptor::defineClip(const std::string& name)
{
    OfxPropertySetHandle props = nullptr;
    // The host defines the clip before anything is stored, so a refused name throws and leaves
    // _clips unchanged.
    throwSuiteStatusException(Private::imageEffectSuite().clipDefine(_handle, name.c_str(), &props), "clip " + name);
    Log::print("defineClip %s", name.c_str());
    // Ownership stays in _clips, which is why the raw pointer returned to the factory remains
    // valid while this descriptor exists.
    _clips.push_back(std::make_unique<ClipDescriptor>(name, props));
    return _clips.back().get();
}

OfxPropertySetHandle ImageEffectDescriptor::defineParamProps(const char* type, const std::string& name,
                                                             bool throwOnFailure)
{
    OfxPropertySetHandle props = nullptr;
    // The status is kept, not thrown at once, so that success and failure are both logged before
    // any exception.
    OfxStatus status = Private::parameterSuite().paramDefine(_paramSet, type, name.c_str(), &props);
    Log::print("defineParam %s %s: %s", type, name.c_str(), statusName(status));
    // With throwOnFailure false, a failure falls through and returns null instead; only
    // definePageParam asks for that.
    if (status != kOfxStatOK && throwOnFailure)
        throwSuiteStatusException(status, "parameter " + name);
    return status == kOfxStatOK ? props : nullptr;
}

template <typename T> T* ImageEffectDescriptor::defineParam(const char* type, const std::string& name)
{
    // defineParamProps runs as the constructor argument, so a host failure throws before any
    // descriptor is built or stored.
    auto param = std::make_unique<T>(name, defineParamProps(type, name));
    // The raw pointer is taken before the move, because param is empty once its ownership passes
    // to _params.
    T* result = param.get();
    _params.push_back(std::move(param));
    return result;
}

StringParamDescriptor* ImageEffectDescriptor::defineStringParam(const std::string& name)
{
    return defineParam<StringParamDescriptor>(kOfxParamTypeString, name);
}

DoubleParamDescriptor* ImageEffectDescriptor::defineDoubleParam(const std::string& name)
{
    return defineParam<DoubleParamDescriptor>(kOfxParamTypeDouble, name);
}

IntParamDescriptor* ImageEffectDescriptor::defineIntParam(const std::string& name)
{
    return defineParam<IntParamDescriptor>(kOfxParamTypeInteger, name);
}

PushButtonParamDescriptor* ImageEffectDescriptor::definePushButtonParam(const std::string& name)
{
    return defineParam<PushButtonParamDescriptor>(kOfxParamTypePushButton, name);
}

CustomParamDescriptor* ImageEffectDescriptor::defineCustomParam(const std::string& name)
{
    return defineParam<CustomParamDescriptor>(kOfxParamTypeCustom, name);
}

PageParamDescriptor* ImageEffectDescriptor::definePageParam(const std::string& name)
{
    // Passing false keeps a refused page from failing the whole describe; the caller gets null and
    // carries on.
    OfxPropertySetHandle props = defineParamProps(kOfxParamTypePage, name, false);
    if (!props)
        return nullptr;
    _params.push_back(std::make_unique<PageParamDescriptor>(name, props));
    // The cast is sound because the element just pushed was built as a PageParamDescriptor.
    return static_cast<PageParamDescriptor*>(_params.back().get());
}

} // namespace OFX
