// The action dispatch: the one place where the host's actions enter the
// plug-in and where every exception becomes a status code.
#include <cstring>
#include <new>

#include "ofx/Exceptions.h"
#include "ofx/HostDescription.h"
#include "ofx/HostSuites.h"
#include "ofx/ImageEffect.h"
#include "ofx/ImageEffectDescriptor.h"
#include "ofx/PluginFactory.h"
#include "ofx/api/OfxApi.h"
#include "support/Log.h"

namespace OFX {
namespace Private {

namespace {

// Counts successful loads; the suites and the host description are released only when matching
// unloads bring it back to zero.
int gLoadCount = 0;

bool is(const char* action, const char* name) { return std::strcmp(action, name) == 0; }

OfxStatus loadAction(PluginFactory& factory)
{
    // A failed fetch returns before counting or loading the factory, and later actions are then
    // refused by the suitesLoaded check.
    OfxStatus status = fetchSuites();
    if (status != kOfxStatOK)
        return status;
    ++gLoadCount;
    readHostDescription();
    factory.load();
    return kOfxStatOK;
}

OfxStatus unloadAction(PluginFactory& factory)
{
    // The factory is unloaded on every unload action; the guard keeps the count from going below
    // zero when unloads outnumber loads.
    factory.unload();
    if (gLoadCount > 0 && --gLoadCount == 0) {
        clearHostDescription();
        releaseSuites();
    }
    return kOfxStatOK;
}

OfxStatus describeAction(OfxImageEffectHandle handle, PluginFactory& factory)
{
    // The descriptor lives only for this call, so the clip and parameter descriptors it owns are
    // destroyed on return and the factory must not keep pointers to them.
    ImageEffectDescriptor desc(handle);
    factory.describe(desc);
    return kOfxStatOK;
}

OfxStatus describeInContextAction(OfxImageEffectHandle handle, PropertySet inArgs, PluginFactory& factory)
{
    // Describe-in-context reads the context from its in-arguments, while instance creation reads
    // it from the effect's own properties.
    ContextEnum context = mapContextStringToEnum(inArgs.propGetString(kOfxImageEffectPropContext));
    ImageEffectDescriptor desc(handle);
    factory.describeInContext(desc, context);
    return kOfxStatOK;
}

OfxStatus createInstanceAction(OfxImageEffectHandle handle, PluginFactory& factory)
{
    OfxPropertySetHandle propHandle = nullptr;
    throwSuiteStatusException(imageEffectSuite().getPropertySet(handle, &propHandle), "effect properties");
    PropertySet props(propHandle);
    ContextEnum context = mapContextStringToEnum(props.propGetString(kOfxImageEffectPropContext));
    try {
        // A factory that declines without throwing yields kOfxStatFailed, and its instance data is
        // left as it is.
        if (!factory.createInstance(handle, context))
            return kOfxStatFailed;
    } catch (...) {
        // The half-built instance stored itself in the handle: forget it.
        props.propSetPointer(kOfxPropInstanceData, nullptr, 0, false);
        // Rethrown so that mainEntry maps the exception to a status for the host.
        throw;
    }
    return kOfxStatOK;
}

OfxStatus destroyInstanceAction(ImageEffect& effect)
{
    // Instance data is cleared before the delete, so retrieveImageEffect on this handle then gives
    // null rather than a pointer to a destroyed object.
    effect.getPropertySet().propSetPointer(kOfxPropInstanceData, nullptr, 0, false);
    // The dispatch deletes the effect itself, so an instance must be created with new.
    delete &effect;
    return kOfxStatOK;
}

// The frame, scale, window and field that render and is-identity share.
template <typename Args> Args frameArguments(const PropertySet& in)
{
    Args args;
    args.time = in.propGetDouble(kOfxPropTime);
    args.renderScale = in.propGetPointD(kOfxImageEffectPropRenderScale);
    args.renderWindow = in.propGetRectI(kOfxImageEffectPropRenderWindow);
    // The field is read with the optional flag, unlike the time, scale and window, which are read
    // without it.
    args.fieldToRender = mapFieldStringToEnum(in.propGetString(kOfxImageEffectPropFieldToRender, 0, false));
    return args;
}

RenderArguments renderArguments(const PropertySet& in)
{
    auto args = frameArguments<RenderArguments>(in);
    // Later additions to the API and the GPU extension: absent on older hosts.
    args.sequentialRenderStatus = in.propGetInt(kOfxImageEffectPropSequentialRenderStatus, 0, false) != 0;
    args.interactiveRenderStatus = in.propGetInt(kOfxImageEffectPropInteractiveRenderStatus, 0, false) != 0;
    args.renderQualityDraft = in.propGetInt(kOfxImageEffectPropRenderQualityDraft, 0, false) != 0;
    args.isEnabledOpenGLRender = in.propGetInt(kOfxImageEffectPropOpenGLEnabled, 0, false) != 0;
    args.isEnabledOpenCLRender = in.propGetInt(kOfxImageEffectPropOpenCLEnabled, 0, false) != 0;
    args.isEnabledCudaRender = in.propGetInt(kOfxImageEffectPropCudaEnabled, 0, false) != 0;
    args.isEnabledMetalRender = in.propGetInt(kOfxImageEffectPropMetalEnabled, 0, false) != 0;
    // A queue pointer is read only when its flag is set; otherwise the field keeps its default
    // from RenderArguments.
    if (args.isEnabledOpenCLRender)
        args.pOpenCLCmdQ = in.propGetPointer(kOfxImageEffectPropOpenCLCommandQueue, 0, false);
    if (args.isEnabledCudaRender)
        args.pCudaStream = in.propGetPointer(kOfxImageEffectPropCudaStream, 0, false);
    if (args.isEnabledMetalRender)
        args.pMetalCmdQ = in.propGetPointer(kOfxImageEffectPropMetalCommandQueue, 0, false);
    return args;
}

OfxStatus isIdentityAction(ImageEffect& effect, const PropertySet& in, PropertySet out)
{
    auto args = frameArguments<IsIdentityArguments>(in);
    Clip* clip = nullptr;
    // time starts at the frame time, so an override that returns true without touching it reports
    // the current frame.
    double time = args.time;
    // True with no clip is treated as not identity, because the reply must name a clip.
    if (!effect.isIdentity(args, clip, time) || !clip)
        return kOfxStatReplyDefault;
    out.propSetString(kOfxPropName, clip->name());
    out.propSetDouble(kOfxPropTime, time);
    return kOfxStatOK;
}

InstanceChangedArgs instanceChangedArguments(const PropertySet& in)
{
    InstanceChangedArgs args;
    args.reason = mapChangeReasonStringToEnum(in.propGetString(kOfxPropChangeReason));
    args.time = in.propGetDouble(kOfxPropTime);
    // Here the render scale is read with the false flag, unlike in the render and region actions.
    args.renderScale = in.propGetPointD(kOfxImageEffectPropRenderScale, false);
    return args;
}

OfxStatus instanceChangedAction(ImageEffect& effect, const PropertySet& in)
{
    InstanceChangedArgs args = instanceChangedArguments(in);
    std::string type = in.propGetString(kOfxPropType);
    std::string name = in.propGetString(kOfxPropName);
    // Changes of any other type get the default reply and reach neither override.
    if (type == kOfxTypeParameter)
        effect.changedParam(args, name);
    else if (type == kOfxTypeClip)
        effect.changedClip(args, name);
    else
        return kOfxStatReplyDefault;
    return kOfxStatOK;
}

OfxStatus sequenceRenderAction(ImageEffect& effect, const PropertySet& in, bool begin)
{
    bool interactive = in.propGetInt(kOfxPropIsInteractive, 0, false) != 0;
    OfxPointD scale = in.propGetPointD(kOfxImageEffectPropRenderScale, false);
    bool sequential = in.propGetInt(kOfxImageEffectPropSequentialRenderStatus, 0, false) != 0;
    bool interactiveStatus = in.propGetInt(kOfxImageEffectPropInteractiveRenderStatus, 0, false) != 0;
    if (begin) {
        BeginSequenceRenderArguments args;
        // The frame range is read without the optional flag, while every other value of these
        // arguments is read with it.
        args.frameRange = in.propGetRangeD(kOfxImageEffectPropFrameRange);
        args.frameStep = in.propGetDouble(kOfxImageEffectPropFrameStep, 0, false);
        args.renderScale = scale;
        args.isInteractive = interactive;
        args.sequentialRenderStatus = sequential;
        args.interactiveRenderStatus = interactiveStatus;
        effect.beginSequenceRender(args);
    } else {
        EndSequenceRenderArguments args;
        args.renderScale = scale;
        args.isInteractive = interactive;
        args.sequentialRenderStatus = sequential;
        args.interactiveRenderStatus = interactiveStatus;
        effect.endSequenceRender(args);
    }
    return kOfxStatOK;
}

OfxStatus regionOfDefinitionAction(ImageEffect& effect, const PropertySet& in, PropertySet out)
{
    RegionOfDefinitionArguments args;
    args.time = in.propGetDouble(kOfxPropTime);
    args.renderScale = in.propGetPointD(kOfxImageEffectPropRenderScale);
    // rod starts empty and is written to the reply only when the override returns true.
    OfxRectD rod{0, 0, 0, 0};
    if (!effect.getRegionOfDefinition(args, rod))
        return kOfxStatReplyDefault;
    out.propSetRectD(kOfxImageEffectPropRegionOfDefinition, rod);
    return kOfxStatOK;
}

OfxStatus regionsOfInterestAction(ImageEffect& effect, const PropertySet& in, OfxPropertySetHandle out)
{
    RegionsOfInterestArguments args;
    args.time = in.propGetDouble(kOfxPropTime);
    args.renderScale = in.propGetPointD(kOfxImageEffectPropRenderScale);
    args.regionOfInterest = in.propGetRectD(kOfxImageEffectPropRegionOfInterest);
    RegionOfInterestSetter setter(out);
    effect.getRegionsOfInterest(args, setter);
    // The setter records whether the effect wrote anything; if not, the default reply lets the
    // host use its own regions.
    return setter.anySet() ? kOfxStatOK : kOfxStatReplyDefault;
}

OfxStatus framesNeededAction(ImageEffect& effect, const PropertySet& in, OfxPropertySetHandle out)
{
    FramesNeededArguments args;
    args.time = in.propGetDouble(kOfxPropTime);
    FramesNeededSetter setter(out);
    effect.getFramesNeeded(args, setter);
    return setter.anySet() ? kOfxStatOK : kOfxStatReplyDefault;
}

OfxStatus clipPreferencesAction(ImageEffect& effect, OfxPropertySetHandle out)
{
    ClipPreferencesSetter setter(out);
    effect.getClipPreferences(setter);
    return setter.anySet() ? kOfxStatOK : kOfxStatReplyDefault;
}

OfxStatus timeDomainAction(ImageEffect& effect, PropertySet out)
{
    // As with the region of definition, an override that returns false leaves the output
    // untouched.
    OfxRangeD range{0, 0};
    if (!effect.getTimeDomain(range))
        return kOfxStatReplyDefault;
    out.propSetRangeD(kOfxImageEffectPropFrameRange, range);
    return kOfxStatOK;
}

OfxStatus instanceAction(const char* action, OfxImageEffectHandle handle, OfxPropertySetHandle inArgs,
                         OfxPropertySetHandle outArgs)
{
    // Every remaining action needs a live instance; a handle whose instance data was cleared, as
    // destroy does, gets a bad-handle status.
    ImageEffect* effect = retrieveImageEffect(handle);
    if (!effect) {
        Log::error(true, "no effect instance behind handle %p", static_cast<void*>(handle));
        return kOfxStatErrBadHandle;
    }
    PropertySet in(inArgs);
    PropertySet out(outArgs);
    // Handled first and returned at once, since the effect no longer exists afterwards.
    if (is(action, kOfxActionDestroyInstance))
        return destroyInstanceAction(*effect);
    if (is(action, kOfxImageEffectActionRender)) {
        // Render has no status of its own: returning normally is success, and any failure arrives
        // as an exception.
        effect->render(renderArguments(in));
        return kOfxStatOK;
    }
    if (is(action, kOfxImageEffectActionIsIdentity))
        return isIdentityAction(*effect, in, out);
    if (is(action, kOfxActionInstanceChanged))
        return instanceChangedAction(*effect, in);
    if (is(action, kOfxActionBeginInstanceChanged)) {
        effect->beginChanged(mapChangeReasonStringToEnum(in.propGetString(kOfxPropChangeReason)));
        return kOfxStatOK;
    }
    if (is(action, kOfxActionEndInstanceChanged)) {
        effect->endChanged(mapChangeReasonStringToEnum(in.propGetString(kOfxPropChangeReason)));
        return kOfxStatOK;
    }
    if (is(action, kOfxImageEffectActionBeginSequenceRender))
        return sequenceRenderAction(*effect, in, true);
    if (is(action, kOfxImageEffectActionEndSequenceRender))
        return sequenceRenderAction(*effect, in, false);
    if (is(action, kOfxImageEffectActionGetRegionOfDefinition))
        return regionOfDefinitionAction(*effect, in, out);
    if (is(action, kOfxImageEffectActionGetRegionsOfInterest))
        return regionsOfInterestAction(*effect, in, outArgs);
    if (is(action, kOfxImageEffectActionGetFramesNeeded))
        return framesNeededAction(*effect, in, outArgs);
    if (is(action, kOfxImageEffectActionGetClipPreferences))
        return clipPreferencesAction(*effect, outArgs);
    if (is(action, kOfxImageEffectActionGetTimeDomain))
        return timeDomainAction(*effect, out);
    if (is(action, kOfxActionBeginInstanceEdit)) {
        effect->beginEdit();
        return kOfxStatOK;
    }
    if (is(action, kOfxActionEndInstanceEdit)) {
        effect->endEdit();
        return kOfxStatOK;
    }
    if (is(action, kOfxActionPurgeCaches)) {
        effect->purgeCaches();
        return kOfxStatOK;
    }
    if (is(action, kOfxActionSyncPrivateData)) {
        effect->syncPrivateData();
        return kOfxStatOK;
    }
    // Actions not handled here get the default reply.
    return kOfxStatReplyDefault;
}

OfxStatus dispatch(const char* action, const void* handle, OfxPropertySetHandle inArgs, OfxPropertySetHandle outArgs,
                   PluginFactory& factory)
{
    // Load is the only action accepted before the suites are fetched.
    if (is(action, kOfxActionLoad))
        return loadAction(factory);
    if (!suitesLoaded()) {
        Log::error(true, "%s before a successful load", action);
        return kOfxStatFailed;
    }
    // The handle of every other action is an image effect (descriptor or instance).
    auto effectHandle = static_cast<OfxImageEffectHandle>(const_cast<void*>(handle));
    if (is(action, kOfxActionUnload))
        return unloadAction(factory);
    if (is(action, kOfxActionDescribe))
        return describeAction(effectHandle, factory);
    if (is(action, kOfxImageEffectActionDescribeInContext))
        return describeInContextAction(effectHandle, PropertySet(inArgs), factory);
    if (is(action, kOfxActionCreateInstance))
        return createInstanceAction(effectHandle, factory);
    // What remains are instance actions, which need the instance data stored in the handle.
    return instanceAction(action, effectHandle, inArgs, outArgs);
}

} // namespace

OfxStatus mainEntry(const char* action, const void* handle, OfxPropertySetHandle inArgs, OfxPropertySetHandle outArgs,
                    PluginFactory& factory)
{
    // A null action returns before the log lines, which print the action string.
    if (!action)
        return kOfxStatErrBadHandle;
    Log::print("START mainEntry (%s)", action);
    Log::indent();
    OfxStatus status = kOfxStatFailed;
    try {
        // Every exception from the dispatch stops here, so none crosses into the host.
        status = dispatch(action, handle, inArgs, outArgs, factory);
    } catch (const Exception::Suite& e) {
        status = e.status();
        Log::error(true, "%s: %s", action, e.what());
    } catch (const std::bad_alloc&) {
        status = kOfxStatErrMemory;
        Log::error(true, "%s: out of memory", action);
    } catch (const std::exception& e) {
        status = kOfxStatFailed;
        Log::error(true, "%s: %s", action, e.what());
    } catch (...) {
        status = kOfxStatFailed;
        Log::error(true, "%s: unknown exception", action);
    }
    // Reached on every path, because all exceptions are caught above, so the log's indentation
    // stays balanced.
    Log::outdent();
    Log::print("STOP mainEntry (%s)\n", action);
    return status;
}

} // namespace Private
} // namespace OFX
