/*
 * Implements the base image effect that wraps one host instance. The constructor fetches the
 * instance's property and parameter sets, records its context and stores this in the instance-data
 * property, so Private::retrieveImageEffect can find the object again from a host handle. The
 * action methods are empty defaults that report nothing done. Clips and parameters are fetched
 * from the host at most once per name, cached under one mutex and owned by the effect. The
 * remaining methods forward to the message, progress and time line suites and quietly do nothing
 * where an optional suite is missing.
 */
#include "ofx/ImageEffect.h"

#include "ofx/Exceptions.h"
#include "ofx/HostSuites.h"
#include "ofx/api/OfxApi.h"
#include "support/Log.h"

namespace OFX {

namespace {

// Lets the constructor build _props in its initializer list; a failed host call throws before the
// body runs.
PropertySet effectProperties(OfxImageEffectHandle handle)
{
    OfxPropertySetHandle props = nullptr;
    throwSuiteStatusException(Private::imageEffectSuite().getPropertySet(handle, &props), "effect properties");
    return PropertySet(props);
}

} // namespace

ImageEffect::ImageEffect(OfxImageEffectHandle handle) : _handle(handle), _props(effectProperties(handle))
{
    throwSuiteStatusException(Private::imageEffectSuite().getParamSet(handle, &_paramSet), "effect parameters");
    _context = mapContextStringToEnum(_props.propGetString(kOfxImageEffectPropContext));
    // Stored last, so a throwing step above leaves no pointer to this object on the host.
    _props.propSetPointer(kOfxPropInstanceData, this);
}

ImageEffect::~ImageEffect() = default;

void ImageEffect::purgeCaches() {}
void ImageEffect::syncPrivateData() {}
void ImageEffect::beginSequenceRender(const BeginSequenceRenderArguments&) {}
void ImageEffect::endSequenceRender(const EndSequenceRenderArguments&) {}
// These defaults return false to mean not handled and leave their outputs untouched.
bool ImageEffect::isIdentity(const IsIdentityArguments&, Clip*&, double&) { return false; }
bool ImageEffect::getRegionOfDefinition(const RegionOfDefinitionArguments&, OfxRectD&) { return false; }
void ImageEffect::getRegionsOfInterest(const RegionsOfInterestArguments&, RegionOfInterestSetter&) {}
void ImageEffect::getFramesNeeded(const FramesNeededArguments&, FramesNeededSetter&) {}
void ImageEffect::getClipPreferences(ClipPreferencesSetter&) {}
void ImageEffect::beginEdit() {}
void ImageEffect::endEdit() {}
void ImageEffect::beginChanged(InstanceChangeReason) {}
void ImageEffect::changedParam(const InstanceChangedArgs&, const std::string&) {}
void ImageEffect::changedClip(const InstanceChangedArgs&, const std::string&) {}
void ImageEffect::endChanged(InstanceChangeReason) {}

std::string ImageEffect::interpolateCustomParam(const InterpolateCustomArgs& args, const std::string&)
{
    // Without an interpolation of its own a custom value steps at the second key.
    return args.amount < 1 ? args.value1 : args.value2;
}

bool ImageEffect::getTimeDomain(OfxRangeD&) { return false; }

bool ImageEffect::isInteractive() const { return _props.propGetInt(kOfxPropIsInteractive) != 0; }

double ImageEffect::getFrameRate() const { return _props.propGetDouble(kOfxImageEffectPropFrameRate); }

double ImageEffect::getEffectDuration() const
{
    return _props.propGetDouble(kOfxImageEffectInstancePropEffectDuration);
}

// A cached clip is returned without asking the host again; the map owns the Clip, so the pointer
// stays valid as long as the effect.
Clip* ImageEffect::fetchClip(const std::string& name)
{
    std::lock_guard<std::mutex> lock(_fetchMutex);
    auto found = _clips.find(name);
    if (found != _clips.end())
        return found->second.get();
    OfxImageClipHandle clip = nullptr;
    OfxPropertySetHandle props = nullptr;
    OfxStatus status = Private::imageEffectSuite().clipGetHandle(_handle, name.c_str(), &clip, &props);
    Log::print("clipGetHandle %s: %s", name.c_str(), statusName(status));
    // A failed lookup throws before anything is cached, so a later call asks the host again.
    throwSuiteStatusException(status, "clip " + name);
    auto& slot = _clips[name];
    slot = std::make_unique<Clip>(name, clip, props);
    return slot.get();
}

// Both a cached and a newly fetched parameter are checked against the requested type string, so
// asking for a name as an int after fetching it as a double throws TypeRequest instead of
// returning a wrongly cast pointer.
template <typename T> T* ImageEffect::fetchParam(const std::string& name, const char* type)
{
    std::lock_guard<std::mutex> lock(_fetchMutex);
    auto found = _params.find(name);
    if (found != _params.end()) {
        if (found->second->getType() != type)
            throw Exception::TypeRequest("parameter " + name + " is not " + type);
        return static_cast<T*>(found->second.get());
    }
    OfxParamHandle param = nullptr;
    OfxPropertySetHandle props = nullptr;
    OfxStatus status = Private::parameterSuite().paramGetHandle(_paramSet, name.c_str(), &param, &props);
    Log::print("paramGetHandle %s: %s", name.c_str(), statusName(status));
    throwSuiteStatusException(status, "parameter " + name);
    // The type is read from the parameter's own property set before caching; a mismatch throws and
    // nothing is stored.
    std::string actual = PropertySet(props).propGetString(kOfxParamPropType);
    if (actual != type)
        throw Exception::TypeRequest("parameter " + name + " is " + actual + ", not " + type);
    auto& slot = _params[name];
    slot = std::make_unique<T>(name, actual, param, props);
    return static_cast<T*>(slot.get());
}

StringParam* ImageEffect::fetchStringParam(const std::string& name)
{
    return fetchParam<StringParam>(name, kOfxParamTypeString);
}

DoubleParam* ImageEffect::fetchDoubleParam(const std::string& name)
{
    return fetchParam<DoubleParam>(name, kOfxParamTypeDouble);
}

IntParam* ImageEffect::fetchIntParam(const std::string& name) { return fetchParam<IntParam>(name, kOfxParamTypeInteger); }

PushButtonParam* ImageEffect::fetchPushButtonParam(const std::string& name)
{
    return fetchParam<PushButtonParam>(name, kOfxParamTypePushButton);
}

CustomParam* ImageEffect::fetchCustomParam(const std::string& name)
{
    return fetchParam<CustomParam>(name, kOfxParamTypeCustom);
}

// Any non-zero reply from the host means the work should stop.
bool ImageEffect::abort() const { return Private::imageEffectSuite().abort(_handle) != 0; }

// Each begin is to be paired with endEditBlock; both throw on a failed status.
void ImageEffect::beginEditBlock(const std::string& name)
{
    OfxStatus status = Private::parameterSuite().paramEditBegin(_paramSet, name.c_str());
    Log::print("paramEditBegin %s: %s", name.c_str(), statusName(status));
    throwSuiteStatusException(status, "edit block " + name);
}

void ImageEffect::endEditBlock()
{
    OfxStatus status = Private::parameterSuite().paramEditEnd(_paramSet);
    Log::print("paramEditEnd: %s", statusName(status));
    throwSuiteStatusException(status, "edit block");
}

// Reply statuses map to the reply enum; any other status, failure included, gives
// eMessageReplyFailed instead of throwing.
MessageReplyEnum ImageEffect::sendMessage(MessageTypeEnum type, const std::string& id, const std::string& message)
{
    // The text goes through "%s": a message is never a format.
    OfxStatus status =
        Private::messageSuite().message(_handle, mapMessageTypeEnumToString(type), id.c_str(), "%s", message.c_str());
    switch (status) {
    case kOfxStatOK: return eMessageReplyOK;
    case kOfxStatReplyYes: return eMessageReplyYes;
    case kOfxStatReplyNo: return eMessageReplyNo;
    default: return eMessageReplyFailed;
    }
}

// Returns false when the host has no version 2 message suite or the call does not return
// kOfxStatOK.
bool ImageEffect::setPersistentMessage(MessageTypeEnum type, const std::string& id, const std::string& message)
{
    const OfxMessageSuiteV2* suite = Private::messageSuiteV2();
    if (!suite)
        return false;
    return suite->setPersistentMessage(_handle, mapMessageTypeEnumToString(type), id.c_str(), "%s",
                                       message.c_str()) == kOfxStatOK;
}

bool ImageEffect::clearPersistentMessage()
{
    const OfxMessageSuiteV2* suite = Private::messageSuiteV2();
    return suite && suite->clearPersistentMessage(_handle) == kOfxStatOK;
}

void ImageEffect::progressStart(const std::string& label)
{
    const OfxProgressSuiteV1* suite = Private::progressSuite();
    // Records whether the start succeeded, so update and end reach the host only for a progress
    // that actually started.
    _progressStarted = suite && suite->progressStart(_handle, label.c_str()) == kOfxStatOK;
}

bool ImageEffect::progressUpdate(double fraction)
{
    const OfxProgressSuiteV1* suite = Private::progressSuite();
    if (!suite || !_progressStarted)
        return true;
    // Returns false only when the host answers kOfxStatReplyNo; a missing suite or a progress that
    // never started counts as keep going.
    return suite->progressUpdate(_handle, fraction) != kOfxStatReplyNo;
}

void ImageEffect::progressEnd()
{
    const OfxProgressSuiteV1* suite = Private::progressSuite();
    if (suite && _progressStarted)
        suite->progressEnd(_handle);
    _progressStarted = false;
}

// Gives 0 when the host has no time line suite; the host's status is not checked.
double ImageEffect::timeLineGetTime()
{
    double time = 0;
    if (const OfxTimeLineSuiteV1* suite = Private::timeLineSuite())
        suite->getTime(_handle, &time);
    return time;
}

void ImageEffect::timeLineGotoTime(double time)
{
    if (const OfxTimeLineSuiteV1* suite = Private::timeLineSuite())
        suite->gotoTime(_handle, time);
}

// Both bounds are zeroed first, so without a time line suite the range is 0 to 0.
void ImageEffect::timeLineGetBounds(double& first, double& last)
{
    first = last = 0;
    if (const OfxTimeLineSuiteV1* suite = Private::timeLineSuite())
        suite->getTimeBounds(_handle, &first, &last);
}

namespace Private {

// Returns null for a null handle or a failed property-set lookup; the instance-data read is made
// non-throwing, so a handle whose property set lacks the pointer does not raise an exception here.
ImageEffect* retrieveImageEffect(OfxImageEffectHandle handle)
{
    OfxPropertySetHandle props = nullptr;
    if (!handle || imageEffectSuite().getPropertySet(handle, &props) != kOfxStatOK)
        return nullptr;
    return static_cast<ImageEffect*>(PropertySet(props).propGetPointer(kOfxPropInstanceData, 0, false));
}

} // namespace Private

} // namespace OFX
