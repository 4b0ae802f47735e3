#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ofx/ClipDescriptor.h"
#include "ofx/Enums.h"
#include "ofx/ParamDescriptors.h"
#include "ofx/PropertySet.h"
#include "ofx/api/OfxImageEffect.h"

namespace OFX {

// The effect as described to the host in describe and describe-in-context.
// Owns the clip and parameter descriptors it defines.
class ImageEffectDescriptor {
public:
    explicit ImageEffectDescriptor(OfxImageEffectHandle handle);
    ImageEffectDescriptor(const ImageEffectDescriptor&) = delete;
    ImageEffectDescriptor& operator=(const ImageEffectDescriptor&) = delete;

    OfxImageEffectHandle getHandle() const { return _handle; }
    PropertySet& getPropertySet() { return _props; }

    void setLabels(const std::string& label, const std::string& shortLabel, const std::string& longLabel);
    void setLabel(const std::string& label);
    void setPluginGrouping(const std::string& grouping);
    void setPluginDescription(const std::string& description);
    // Each appends one value, in call order.
    void addSupportedContext(ContextEnum context);
    void addSupportedBitDepth(BitDepthEnum depth);

    void setSingleInstance(bool single);
    void setRenderThreadSafety(RenderSafetyEnum safety);
    void setHostFrameThreading(bool hostThreading);
    void setSupportsMultiResolution(bool multiResolution);
    void setSupportsTiles(bool tiles);
    void setTemporalClipAccess(bool temporal);
    void setRenderTwiceAlways(bool twice);
    void setSupportsMultipleClipDepths(bool multiple);
    void setSupportsMultipleClipPARs(bool multiple);

    // GPU render support ("true" or "false"). An extension: a host that
    // refuses the property keeps the effect on the CPU.
    void setSupportsOpenCLRender(bool supported);
    void setSupportsCudaRender(bool supported);
    void setSupportsMetalRender(bool supported);

    ClipDescriptor* defineClip(const std::string& name);
    StringParamDescriptor* defineStringParam(const std::string& name);
    DoubleParamDescriptor* defineDoubleParam(const std::string& name);
    IntParamDescriptor* defineIntParam(const std::string& name);
    PushButtonParamDescriptor* definePushButtonParam(const std::string& name);
    CustomParamDescriptor* defineCustomParam(const std::string& name);
    // Null when the host gives no page; the parameters still work without one.
    PageParamDescriptor* definePageParam(const std::string& name);

private:
    OfxPropertySetHandle defineParamProps(const char* type, const std::string& name, bool throwOnFailure = true);
    template <typename T> T* defineParam(const char* type, const std::string& name);
    void setGpuSupport(const char* property, bool supported);

    OfxImageEffectHandle _handle;
    PropertySet _props;
    OfxParamSetHandle _paramSet = nullptr;
    int _contexts = 0;
    int _depths = 0;
    std::vector<std::unique_ptr<ClipDescriptor>> _clips;
    std::vector<std::unique_ptr<ParamDescriptor>> _params;
};

} // namespace OFX
