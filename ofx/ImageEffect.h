#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "ofx/ActionArguments.h"
#include "ofx/Clip.h"
#include "ofx/Enums.h"
#include "ofx/Params.h"
#include "ofx/PropertySet.h"
#include "ofx/api/OfxImageEffect.h"

namespace OFX {

// An effect instance. The plug-in derives from it; the action dispatch calls
// the virtual operations. Clips and parameters fetched from it belong to it
// and stay valid for its life.
class ImageEffect {
public:
    explicit ImageEffect(OfxImageEffectHandle handle);
    virtual ~ImageEffect();
    ImageEffect(const ImageEffect&) = delete;
    ImageEffect& operator=(const ImageEffect&) = delete;

    // Virtual operations, in this order. The defaults do what a host expects
    // of an effect that does not handle the action.
    virtual void purgeCaches();
    virtual void syncPrivateData();
    virtual void render(const RenderArguments& args) = 0;
    virtual void beginSequenceRender(const BeginSequenceRenderArguments& args);
    virtual void endSequenceRender(const EndSequenceRenderArguments& args);
    // True with identityClip set when the output is that clip at identityTime.
    virtual bool isIdentity(const IsIdentityArguments& args, Clip*& identityClip, double& identityTime);
    // True with rod set when the effect defines its own region.
    virtual bool getRegionOfDefinition(const RegionOfDefinitionArguments& args, OfxRectD& rod);
    virtual void getRegionsOfInterest(const RegionsOfInterestArguments& args, RegionOfInterestSetter& rois);
    virtual void getFramesNeeded(const FramesNeededArguments& args, FramesNeededSetter& frames);
    virtual void getClipPreferences(ClipPreferencesSetter& preferences);
    virtual void beginEdit();
    virtual void endEdit();
    virtual void beginChanged(InstanceChangeReason reason);
    virtual void changedParam(const InstanceChangedArgs& args, const std::string& paramName);
    virtual void changedClip(const InstanceChangedArgs& args, const std::string& clipName);
    virtual void endChanged(InstanceChangeReason reason);
    virtual std::string interpolateCustomParam(const InterpolateCustomArgs& args, const std::string& paramName);
    // True with range set when the effect defines its own frame range.
    virtual bool getTimeDomain(OfxRangeD& range);

    OfxImageEffectHandle getHandle() const { return _handle; }
    PropertySet& getPropertySet() { return _props; }
    OfxParamSetHandle getParamSetHandle() const { return _paramSet; }
    ContextEnum getContext() const { return _context; }
    bool isInteractive() const;
    double getFrameRate() const;
    double getEffectDuration() const;

    // Fetched once by name; throws when there is none or it is of another kind.
    Clip* fetchClip(const std::string& name);
    StringParam* fetchStringParam(const std::string& name);
    DoubleParam* fetchDoubleParam(const std::string& name);
    IntParam* fetchIntParam(const std::string& name);
    PushButtonParam* fetchPushButtonParam(const std::string& name);
    CustomParam* fetchCustomParam(const std::string& name);

    // True when the host wants the current render to stop.
    bool abort() const;

    // Groups parameter changes into one undo step.
    void beginEditBlock(const std::string& name);
    void endEditBlock();

    MessageReplyEnum sendMessage(MessageTypeEnum type, const std::string& id, const std::string& message);
    // Persistent messages need the host's message suite V2; without it they are dropped (false).
    bool setPersistentMessage(MessageTypeEnum type, const std::string& id, const std::string& message);
    bool clearPersistentMessage();

    // Progress and time line are optional host suites: without them these do nothing.
    void progressStart(const std::string& label);
    // False when the user asked to cancel.
    bool progressUpdate(double fraction);
    void progressEnd();
    double timeLineGetTime();
    void timeLineGotoTime(double time);
    void timeLineGetBounds(double& first, double& last);

private:
    template <typename T> T* fetchParam(const std::string& name, const char* type);

    OfxImageEffectHandle _handle;
    PropertySet _props;
    OfxParamSetHandle _paramSet = nullptr;
    ContextEnum _context = eContextNone;
    bool _progressStarted = false;

    // Render and interface threads may fetch at the same time.
    std::mutex _fetchMutex;
    std::map<std::string, std::unique_ptr<Clip>> _clips;
    std::map<std::string, std::unique_ptr<Param>> _params;
};

namespace Private {
// The instance stored in the host's instance data, or null.
ImageEffect* retrieveImageEffect(OfxImageEffectHandle handle);
} // namespace Private

} // namespace OFX
