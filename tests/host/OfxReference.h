// The OFX C API as the test host knows it: status codes, actions, suite names and tables,
// object types, property names and their values, written from the published OFX API
// reference. The host is the other side of the contract from the plug-in, so it never
// takes these from the plug-in's declarations (ofx/api): a name the plug-in gets wrong
// is then unknown here, as it would be in any other host.
//
// Only the opaque handle tags and the plain geometry structures are shared with the
// plug-in's declarations: they carry no names, and a handle must be the same C type on
// both sides.
#pragma once

#include "ofx/api/OfxGeometry.h"

#include <cstddef>

extern "C" {
// Declared but not defined, inside extern "C" with the same tags the plug-in's declarations use,
// so each handle alias below names the same C pointer type on both sides of the boundary; being
// incomplete here, they can only be handled through pointers.
struct OfxPropertySetStruct;
struct OfxImageEffectStruct;
struct OfxImageClipStruct;
struct OfxImageMemoryStruct;
struct OfxParamStruct;
struct OfxParamSetStruct;
struct OfxMutex;
}

namespace testhost::ofx {

using Status = int;
using Time = double;

using PropertySetHandle = OfxPropertySetStruct*;
using ImageEffectHandle = OfxImageEffectStruct*;
using ImageClipHandle = OfxImageClipStruct*;
using ImageMemoryHandle = OfxImageMemoryStruct*;
using ParamHandle = OfxParamStruct*;
using ParamSetHandle = OfxParamSetStruct*;
using MutexHandle = OfxMutex*;

// Status codes.
inline constexpr Status kStatOK = 0;
// Statuses cross the C boundary as plain ints, so each value must equal the reference's number
// exactly; a renumbered code would make every plug-in result read as a different status.
inline constexpr Status kStatFailed = 1;
inline constexpr Status kStatErrFatal = 2;
inline constexpr Status kStatErrUnknown = 3;
inline constexpr Status kStatErrMissingHostFeature = 4;
inline constexpr Status kStatErrUnsupported = 5;
inline constexpr Status kStatErrExists = 6;
inline constexpr Status kStatErrFormat = 7;
inline constexpr Status kStatErrMemory = 8;
inline constexpr Status kStatErrBadHandle = 9;
inline constexpr Status kStatErrBadIndex = 10;
inline constexpr Status kStatErrValue = 11;
// The reply codes are answers rather than errors: kStatReplyDefault, returned from an action,
// tells the host to do its default, and Yes or No answers a question message.
inline constexpr Status kStatReplyYes = 12;
inline constexpr Status kStatReplyNo = 13;
inline constexpr Status kStatReplyDefault = 14;
// The image-effect and GPU codes start a separate run at 1000, so any mapping from status to text
// or category has to list them beyond the 0..14 run.
inline constexpr Status kStatErrImageFormat = 1000;
inline constexpr Status kStatGPUOutOfMemory = 1001;
inline constexpr Status kStatGPURenderFailed = 1002;

// The host and the plug-ins a binary offers.
extern "C" {
// Handed to the plug-in through Plugin::setHost. The plug-in reads both members directly, so their
// order and types are fixed by the C layout. fetchSuite returns a suite table as const void*,
// which the caller casts to the struct matching the name and version it asked for; under the
// standard it returns null for a pair the host does not provide.
struct Host {
    PropertySetHandle host;
    // One name can have several versions, as kMessageSuite and kProgressSuite do with their V1 and
    // V2 tables below, so the version picks the layout the caller gets.
    const void* (*fetchSuite)(PropertySetHandle host, const char* suiteName, int suiteVersion);
};
using PluginEntryPoint = Status(const char* action, const void* handle, PropertySetHandle inArgs,
                                PropertySetHandle outArgs);
// Read straight out of the plug-in binary's memory through the pointer GetPluginFunc returns, so
// the member order and types must match the C struct field for field.
struct Plugin {
    // Compared with kImageEffectPluginApi to tell whether this entry is an image effect.
    const char* pluginApi;
    int apiVersion;
    const char* pluginIdentifier;
    unsigned int pluginVersionMajor;
    unsigned int pluginVersionMinor;
    // The standard requires this call before the load action goes through mainEntry, since the
    // plug-in fetches its suites from the Host it is given here.
    void (*setHost)(Host* host);
    // Every action goes through this one function, selected by the action string; handle is the
    // effect or descriptor the action concerns, and the two property sets carry its arguments and
    // results.
    PluginEntryPoint* mainEntry;
};
using GetNumberOfPluginsFunc = int();
using GetPluginFunc = Plugin*(int nth);
}
// Names the two functions a binary exports with C linkage; the address found under each is cast to
// GetNumberOfPluginsFunc or GetPluginFunc, and the indices 0 to count-1 are then passed to the
// latter.
inline constexpr char kGetNumberOfPluginsSymbol[] = "OfxGetNumberOfPlugins";
inline constexpr char kGetPluginSymbol[] = "OfxGetPlugin";
// The pluginApi text that marks an image effect plug-in.
inline constexpr char kImageEffectPluginApi[] = "OfxImageEffectPluginAPI";

// Suites, with their function tables in the reference's member order.
inline constexpr char kPropertySuite[] = "OfxPropertySuite";
// Each name is passed to fetchSuite together with a version; the struct called by that name plus V
// and the version below is the table returned for the pair.
inline constexpr char kImageEffectSuite[] = "OfxImageEffectSuite";
inline constexpr char kParameterSuite[] = "OfxParameterSuite";
inline constexpr char kMemorySuite[] = "OfxMemorySuite";
inline constexpr char kMultiThreadSuite[] = "OfxMultiThreadSuite";
inline constexpr char kMessageSuite[] = "OfxMessageSuite";
inline constexpr char kProgressSuite[] = "OfxProgressSuite";
inline constexpr char kTimeLineSuite[] = "OfxTimeLineSuite";

extern "C" {
// Member order follows the reference because the plug-in calls through fixed offsets; a swapped
// pair would send a set to a get. index selects one element of a multi-valued property, and the N
// forms read or write count elements starting at 0, so propSetDoubleN with count 2 fills elements
// 0 and 1.
struct PropertySuiteV1 {
    Status (*propSetPointer)(PropertySetHandle properties, const char* property, int index, void* value);
    Status (*propSetString)(PropertySetHandle properties, const char* property, int index, const char* value);
    Status (*propSetDouble)(PropertySetHandle properties, const char* property, int index, double value);
    Status (*propSetInt)(PropertySetHandle properties, const char* property, int index, int value);
    Status (*propSetPointerN)(PropertySetHandle properties, const char* property, int count, void* const* value);
    Status (*propSetStringN)(PropertySetHandle properties, const char* property, int count, const char* const* value);
    Status (*propSetDoubleN)(PropertySetHandle properties, const char* property, int count, const double* value);
    Status (*propSetIntN)(PropertySetHandle properties, const char* property, int count, const int* value);
    Status (*propGetPointer)(PropertySetHandle properties, const char* property, int index, void** value);
    // The plug-in receives a pointer to a string the property set owns, not a copy of it.
    Status (*propGetString)(PropertySetHandle properties, const char* property, int index, char** value);
    Status (*propGetDouble)(PropertySetHandle properties, const char* property, int index, double* value);
    Status (*propGetInt)(PropertySetHandle properties, const char* property, int index, int* value);
    Status (*propGetPointerN)(PropertySetHandle properties, const char* property, int count, void** value);
    Status (*propGetStringN)(PropertySetHandle properties, const char* property, int count, char** value);
    Status (*propGetDoubleN)(PropertySetHandle properties, const char* property, int count, double* value);
    Status (*propGetIntN)(PropertySetHandle properties, const char* property, int count, int* value);
    Status (*propReset)(PropertySetHandle properties, const char* property);
    // Writes how many values the property holds, which is how a caller sizes the buffers it passes
    // to the N getters.
    Status (*propGetDimension)(PropertySetHandle properties, const char* property, int* count);
};

// Descriptors use getPropertySet, getParamSet and clipDefine while describing; instances look
// clips up with clipGetHandle and fetch images from them.
struct ImageEffectSuiteV1 {
    Status (*getPropertySet)(ImageEffectHandle imageEffect, PropertySetHandle* propHandle);
    Status (*getParamSet)(ImageEffectHandle imageEffect, ParamSetHandle* paramSet);
    Status (*clipDefine)(ImageEffectHandle imageEffect, const char* name, PropertySetHandle* propertySet);
    Status (*clipGetHandle)(ImageEffectHandle imageEffect, const char* name, ImageClipHandle* clip,
                            PropertySetHandle* propertySet);
    Status (*clipGetPropertySet)(ImageClipHandle clip, PropertySetHandle* propHandle);
    // The image comes back as a property set holding its data pointer, bounds and row bytes, and
    // each one fetched must be handed back through clipReleaseImage. A null region asks for the
    // whole region of definition.
    Status (*clipGetImage)(ImageClipHandle clip, Time time, const OfxRectD* region, PropertySetHandle* imageHandle);
    Status (*clipReleaseImage)(PropertySetHandle imageHandle);
    Status (*clipGetRegionOfDefinition)(ImageClipHandle clip, Time time, OfxRectD* bounds);
    // Returns a plain int, not a Status: nonzero asks the plug-in to stop its render early.
    int (*abort)(ImageEffectHandle imageEffect);
    // Memory allocated here has no address until imageMemoryLock returns one; it is unlocked
    // before imageMemoryFree.
    Status (*imageMemoryAlloc)(ImageEffectHandle instanceHandle, size_t nBytes, ImageMemoryHandle* memoryHandle);
    Status (*imageMemoryFree)(ImageMemoryHandle memoryHandle);
    Status (*imageMemoryLock)(ImageMemoryHandle memoryHandle, void** returnedPtr);
    Status (*imageMemoryUnlock)(ImageMemoryHandle memoryHandle);
};

// Values pass through the varargs: int for integer, boolean and choice parameters, double
// for double and colour ones, const char* for string and custom ones; getters take pointers.
struct ParameterSuiteV1 {
    // paramType is one of the kParamType values below; the returned property set is the descriptor
    // the plug-in then fills with kParamProp values.
    Status (*paramDefine)(ParamSetHandle paramSet, const char* paramType, const char* name,
                          PropertySetHandle* propertySet);
    Status (*paramGetHandle)(ParamSetHandle paramSet, const char* name, ParamHandle* param,
                             PropertySetHandle* propertySet);
    Status (*paramSetGetPropertySet)(ParamSetHandle paramSet, PropertySetHandle* propHandle);
    Status (*paramGetPropertySet)(ParamHandle param, PropertySetHandle* propHandle);
    // A multi-dimensional parameter takes one pointer per dimension: a Double2D getter takes two
    // double*, an RGBA one four, an Integer3D one three int*.
    Status (*paramGetValue)(ParamHandle paramHandle, ...);
    Status (*paramGetValueAtTime)(ParamHandle paramHandle, Time time, ...);
    Status (*paramGetDerivative)(ParamHandle paramHandle, Time time, ...);
    // Integrates the value from time1 to time2, returning it through pointers as paramGetValue
    // does.
    Status (*paramGetIntegral)(ParamHandle paramHandle, Time time1, Time time2, ...);
    Status (*paramSetValue)(ParamHandle paramHandle, ...);
    Status (*paramSetValueAtTime)(ParamHandle paramHandle, Time time, ...);
    Status (*paramGetNumKeys)(ParamHandle paramHandle, unsigned int* numberOfKeys);
    Status (*paramGetKeyTime)(ParamHandle paramHandle, unsigned int nthKey, Time* time);
    // direction picks the key: negative for the one before time, zero for one exactly at time,
    // positive for the one after.
    Status (*paramGetKeyIndex)(ParamHandle paramHandle, Time time, int direction, int* index);
    Status (*paramDeleteKey)(ParamHandle paramHandle, Time time);
    Status (*paramDeleteAllKeys)(ParamHandle paramHandle);
    // dstOffset shifts the copied keys in time; under the standard a null frameRange copies all of
    // them.
    Status (*paramCopy)(ParamHandle paramTo, ParamHandle paramFrom, Time dstOffset, const OfxRangeD* frameRange);
    // Brackets a run of value changes so the host can treat them as one edit, such as one undo
    // step; each Begin needs a matching End.
    Status (*paramEditBegin)(ParamSetHandle paramSet, const char* name);
    Status (*paramEditEnd)(ParamSetHandle paramSet);
};

// handle ties the allocation to an effect instance or is null; each block goes back through
// memoryFree.
struct MemorySuiteV1 {
    Status (*memoryAlloc)(void* handle, size_t nBytes, void** allocatedData);
    Status (*memoryFree)(void* allocatedData);
};

using ThreadFunctionV1 = void(unsigned int threadIndex, unsigned int threadMax, void* customArg);

struct MultiThreadSuiteV1 {
    // Runs func nThreads times and returns once all the calls have finished.
    Status (*multiThread)(ThreadFunctionV1 func, unsigned int nThreads, void* customArg);
    Status (*multiThreadNumCPUs)(unsigned int* nCPUs);
    Status (*multiThreadIndex)(unsigned int* threadIndex);
    // Returns a plain int truth value, not a Status.
    int (*multiThreadIsSpawnedThread)(void);
    // lockCount is the number of locks the new mutex starts with.
    Status (*mutexCreate)(MutexHandle* mutex, int lockCount);
    // The const applies to the pointer, not to the mutex, so these take the handle by value like
    // the other members.
    Status (*mutexDestroy)(const MutexHandle mutex);
    Status (*mutexLock)(const MutexHandle mutex);
    Status (*mutexUnLock)(const MutexHandle mutex);
    Status (*mutexTryLock)(const MutexHandle mutex);
};

// messageType is one of the kMessage values at the end of this header; format and the varargs work
// as printf's do.
struct MessageSuiteV1 {
    Status (*message)(void* handle, const char* messageType, const char* messageId, const char* format, ...);
};

// V2 starts with the same message member, so its first member lines up with V1's; a persistent
// message stays until clearPersistentMessage removes it.
struct MessageSuiteV2 {
    Status (*message)(void* handle, const char* messageType, const char* messageId, const char* format, ...);
    Status (*setPersistentMessage)(void* handle, const char* messageType, const char* messageId, const char* format,
                                   ...);
    Status (*clearPersistentMessage)(void* handle);
};

struct ProgressSuiteV1 {
    Status (*progressStart)(void* effectInstance, const char* label);
    // progress runs from 0.0 at the start to 1.0 when done.
    Status (*progressUpdate)(void* effectInstance, double progress);
    Status (*progressEnd)(void* effectInstance);
};

// Differs from V1 only in progressStart, which also takes a messageId, so the version the plug-in
// asks for decides which signature the host must put in the table.
struct ProgressSuiteV2 {
    Status (*progressStart)(void* effectInstance, const char* message, const char* messageId);
    Status (*progressUpdate)(void* effectInstance, double progress);
    Status (*progressEnd)(void* effectInstance);
};

struct TimeLineSuiteV1 {
    Status (*getTime)(void* instance, double* time);
    Status (*gotoTime)(void* instance, double time);
    // Writes both ends of the timeline through the two pointers.
    Status (*getTimeBounds)(void* instance, double* firstTime, double* lastTime);
};
}

// Actions.
inline constexpr char kActionLoad[] = "OfxActionLoad";
// The standard's order is load once, describe, describe-in-context for each context, create
// instance, then any instance-changed, identity and render actions, then destroy instance and
// finally unload.
inline constexpr char kActionDescribe[] = "OfxActionDescribe";
inline constexpr char kActionUnload[] = "OfxActionUnload";
inline constexpr char kActionCreateInstance[] = "OfxActionCreateInstance";
inline constexpr char kActionDestroyInstance[] = "OfxActionDestroyInstance";
inline constexpr char kActionInstanceChanged[] = "OfxActionInstanceChanged";
// Begin and End bracket one or more InstanceChanged actions that share one change reason.
inline constexpr char kActionBeginInstanceChanged[] = "OfxActionBeginInstanceChanged";
inline constexpr char kActionEndInstanceChanged[] = "OfxActionEndInstanceChanged";
inline constexpr char kImageEffectActionDescribeInContext[] = "OfxImageEffectActionDescribeInContext";
// The plug-in answers kStatOK with a clip name and time in outArgs when the output equals an
// input, or kStatReplyDefault when it must render.
inline constexpr char kImageEffectActionIsIdentity[] = "OfxImageEffectActionIsIdentity";
inline constexpr char kImageEffectActionRender[] = "OfxImageEffectActionRender";

// Object types (kPropType).
inline constexpr char kTypeImageEffectHost[] = "OfxTypeImageEffectHost";
// Values of kPropType, which let either side check what kind of object a property set describes;
// descriptors and instances have separate values, as kTypeImageEffect and kTypeImageEffectInstance
// do.
inline constexpr char kTypeImageEffect[] = "OfxTypeImageEffect";
inline constexpr char kTypeImageEffectInstance[] = "OfxTypeImageEffectInstance";
inline constexpr char kTypeClip[] = "OfxTypeClip";
inline constexpr char kTypeImage[] = "OfxTypeImage";
inline constexpr char kTypeParameter[] = "OfxTypeParameter";
inline constexpr char kTypeParameterInstance[] = "OfxTypeParameterInstance";

// Generic properties, and the values of kPropChangeReason.
inline constexpr char kPropAPIVersion[] = "OfxPropAPIVersion";
// The host sets its API version as integers, major first.
inline constexpr char kPropTime[] = "OfxPropTime";
inline constexpr char kPropIsInteractive[] = "OfxPropIsInteractive";
inline constexpr char kPluginPropFilePath[] = "OfxPluginPropFilePath";
// A pointer the plug-in stores on its instance for its own use; the host only keeps it.
inline constexpr char kPropInstanceData[] = "OfxPropInstanceData";
inline constexpr char kPropType[] = "OfxPropType";
inline constexpr char kPropName[] = "OfxPropName";
inline constexpr char kPropVersion[] = "OfxPropVersion";
inline constexpr char kPropVersionLabel[] = "OfxPropVersionLabel";
inline constexpr char kPropPluginDescription[] = "OfxPropPluginDescription";
inline constexpr char kPropLabel[] = "OfxPropLabel";
inline constexpr char kPropIcon[] = "OfxPropIcon";
inline constexpr char kPropShortLabel[] = "OfxPropShortLabel";
inline constexpr char kPropLongLabel[] = "OfxPropLongLabel";
inline constexpr char kPropChangeReason[] = "OfxPropChangeReason";
inline constexpr char kPropHostOSHandle[] = "OfxPropHostOSHandle";
// Values of kPropChangeReason for the instance-changed actions: a user edit, a plug-in edit, or a
// change of time.
inline constexpr char kChangeUserEdited[] = "OfxChangeUserEdited";
inline constexpr char kChangePluginEdited[] = "OfxChangePluginEdited";
inline constexpr char kChangeTime[] = "OfxChangeTime";

// Contexts and the standard clip names.
inline constexpr char kImageEffectContextFilter[] = "OfxImageEffectContextFilter";
// The filter context has the Output and Source clips named below; the general context allows
// further clips.
inline constexpr char kImageEffectContextGeneral[] = "OfxImageEffectContextGeneral";
inline constexpr char kImageEffectOutputClipName[] = "Output";
inline constexpr char kImageEffectSimpleSourceClipName[] = "Source";

// The host's description.
inline constexpr char kImageEffectHostPropIsBackground[] = "OfxImageEffectHostPropIsBackground";
inline constexpr char kImageEffectHostPropNativeOrigin[] = "OfxImageEffectHostPropNativeOrigin";
// This value, like kParamPropUseHostOverlayHandle, carries a leading "k" in its text, so comparing
// against the text without it never matches.
inline constexpr char kHostNativeOriginBottomLeft[] = "kOfxImageEffectHostPropNativeOriginBottomLeft";
inline constexpr char kImageEffectPropSupportsOverlays[] = "OfxImageEffectPropSupportsOverlays";
inline constexpr char kImageEffectPropSetableFrameRate[] = "OfxImageEffectPropSetableFrameRate";
inline constexpr char kImageEffectPropSetableFielding[] = "OfxImageEffectPropSetableFielding";
// Capability flags and limits the host puts in its own property set for a plug-in to read before
// it chooses features.
inline constexpr char kParamHostPropSupportsCustomAnimation[] = "OfxParamHostPropSupportsCustomAnimation";
inline constexpr char kParamHostPropSupportsStringAnimation[] = "OfxParamHostPropSupportsStringAnimation";
inline constexpr char kParamHostPropSupportsBooleanAnimation[] = "OfxParamHostPropSupportsBooleanAnimation";
inline constexpr char kParamHostPropSupportsChoiceAnimation[] = "OfxParamHostPropSupportsChoiceAnimation";
inline constexpr char kParamHostPropSupportsCustomInteract[] = "OfxParamHostPropSupportsCustomInteract";
inline constexpr char kParamHostPropSupportsParametricAnimation[] = "OfxParamHostPropSupportsParametricAnimation";
inline constexpr char kParamHostPropMaxParameters[] = "OfxParamHostPropMaxParameters";
inline constexpr char kParamHostPropMaxPages[] = "OfxParamHostPropMaxPages";
inline constexpr char kParamHostPropPageRowColumnCount[] = "OfxParamHostPropPageRowColumnCount";

// The effect's description (several also describe the host).
inline constexpr char kImageEffectPropSupportedContexts[] = "OfxImageEffectPropSupportedContexts";
// kImageEffectPropSupportedContexts above is a multi-valued string listing context values such as
// kImageEffectContextFilter.
inline constexpr char kImageEffectPluginPropSingleInstance[] = "OfxImageEffectPluginPropSingleInstance";
// Takes one of the thread-safety values, kImageEffectRenderInstanceSafe below being one.
inline constexpr char kImageEffectPluginRenderThreadSafety[] = "OfxImageEffectPluginRenderThreadSafety";
inline constexpr char kImageEffectRenderInstanceSafe[] = "OfxImageEffectRenderInstanceSafe";
inline constexpr char kImageEffectPluginPropHostFrameThreading[] = "OfxImageEffectPluginPropHostFrameThreading";
inline constexpr char kImageEffectPluginPropGrouping[] = "OfxImageEffectPluginPropGrouping";
inline constexpr char kImageEffectPluginPropOverlayInteractV1[] = "OfxImageEffectPluginPropOverlayInteractV1";
inline constexpr char kImageEffectPluginPropFieldRenderTwiceAlways[] = "OfxImageEffectPluginPropFieldRenderTwiceAlways";
// Not "...PropSupportsMultipleClipDepths": the reference gives this value.
inline constexpr char kImageEffectPropSupportsMultipleClipDepths[] = "OfxImageEffectPropMultipleClipDepths";
inline constexpr char kImageEffectPropSupportsMultipleClipPARs[] = "OfxImageEffectPropSupportsMultipleClipPARs";
inline constexpr char kImageEffectPropClipPreferencesSlaveParam[] = "OfxImageEffectPropClipPreferencesSlaveParam";
inline constexpr char kImageEffectPropSupportsMultiResolution[] = "OfxImageEffectPropSupportsMultiResolution";
inline constexpr char kImageEffectPropSupportsTiles[] = "OfxImageEffectPropSupportsTiles";
inline constexpr char kImageEffectPropTemporalClipAccess[] = "OfxImageEffectPropTemporalClipAccess";
inline constexpr char kImageEffectPropSupportedPixelDepths[] = "OfxImageEffectPropSupportedPixelDepths";
inline constexpr char kImageEffectPropSupportedComponents[] = "OfxImageEffectPropSupportedComponents";

// The GPU render extension. Support values are "false", "true" or (OpenGL) "needed".
inline constexpr char kImageEffectPropOpenGLRenderSupported[] = "OfxImageEffectPropOpenGLRenderSupported";
// OpenCL has both a render-supported property and a plain supported one; the Enabled properties
// tell the plug-in, during render, which path the host chose.
inline constexpr char kImageEffectPropOpenGLEnabled[] = "OfxImageEffectPropOpenGLEnabled";
inline constexpr char kImageEffectPropOpenCLRenderSupported[] = "OfxImageEffectPropOpenCLRenderSupported";
inline constexpr char kImageEffectPropOpenCLSupported[] = "OfxImageEffectPropOpenCLSupported";
inline constexpr char kImageEffectPropOpenCLEnabled[] = "OfxImageEffectPropOpenCLEnabled";
// The OpenCL queue, CUDA stream and Metal queue arrive as pointer properties, and the plug-in
// enqueues its device work onto them.
inline constexpr char kImageEffectPropOpenCLCommandQueue[] = "OfxImageEffectPropOpenCLCommandQueue";
inline constexpr char kImageEffectPropCudaRenderSupported[] = "OfxImageEffectPropCudaRenderSupported";
inline constexpr char kImageEffectPropCudaEnabled[] = "OfxImageEffectPropCudaEnabled";
inline constexpr char kImageEffectPropCudaStreamSupported[] = "OfxImageEffectPropCudaStreamSupported";
inline constexpr char kImageEffectPropCudaStream[] = "OfxImageEffectPropCudaStream";
inline constexpr char kImageEffectPropMetalRenderSupported[] = "OfxImageEffectPropMetalRenderSupported";
inline constexpr char kImageEffectPropMetalEnabled[] = "OfxImageEffectPropMetalEnabled";
inline constexpr char kImageEffectPropMetalCommandQueue[] = "OfxImageEffectPropMetalCommandQueue";

// Instances, clips, images and render arguments.
inline constexpr char kImageEffectPropContext[] = "OfxImageEffectPropContext";
inline constexpr char kImageEffectPropPixelDepth[] = "OfxImageEffectPropPixelDepth";
inline constexpr char kImageEffectPropComponents[] = "OfxImageEffectPropComponents";
inline constexpr char kImageEffectPropPreMultiplication[] = "OfxImageEffectPropPreMultiplication";
inline constexpr char kImageEffectPropFrameRate[] = "OfxImageEffectPropFrameRate";
inline constexpr char kImageEffectPropFrameRange[] = "OfxImageEffectPropFrameRange";
inline constexpr char kImageEffectPropUnmappedFrameRange[] = "OfxImageEffectPropUnmappedFrameRange";
inline constexpr char kImageEffectPropUnmappedFrameRate[] = "OfxImageEffectPropUnmappedFrameRate";
// Project size, offset and extent are each a pair of doubles in canonical coordinates.
inline constexpr char kImageEffectPropProjectSize[] = "OfxImageEffectPropProjectSize";
inline constexpr char kImageEffectPropProjectOffset[] = "OfxImageEffectPropProjectOffset";
inline constexpr char kImageEffectPropProjectExtent[] = "OfxImageEffectPropProjectExtent";
// Not "...PropProjectPixelAspectRatio": the reference gives this value.
inline constexpr char kImageEffectPropProjectPixelAspectRatio[] = "OfxImageEffectPropPixelAspectRatio";
inline constexpr char kImageEffectInstancePropEffectDuration[] = "OfxImageEffectInstancePropEffectDuration";
inline constexpr char kImageEffectInstancePropSequentialRender[] = "OfxImageEffectInstancePropSequentialRender";
// Two doubles, x then y; at 0.5 in both the image is rendered at half size.
inline constexpr char kImageEffectPropRenderScale[] = "OfxImageEffectPropRenderScale";
// Four ints, x1 y1 x2 y2, in pixel coordinates.
inline constexpr char kImageEffectPropRenderWindow[] = "OfxImageEffectPropRenderWindow";
inline constexpr char kImageEffectPropFieldToRender[] = "OfxImageEffectPropFieldToRender";
inline constexpr char kImageEffectPropSequentialRenderStatus[] = "OfxImageEffectPropSequentialRenderStatus";
inline constexpr char kImageEffectPropInteractiveRenderStatus[] = "OfxImageEffectPropInteractiveRenderStatus";
inline constexpr char kImageEffectPropRenderQualityDraft[] = "OfxImageEffectPropRenderQualityDraft";
inline constexpr char kImageClipPropConnected[] = "OfxImageClipPropConnected";
inline constexpr char kImageClipPropOptional[] = "OfxImageClipPropOptional";
inline constexpr char kImageClipPropIsMask[] = "OfxImageClipPropIsMask";
inline constexpr char kImageClipPropFieldExtraction[] = "OfxImageClipPropFieldExtraction";
inline constexpr char kImageClipPropFieldOrder[] = "OfxImageClipPropFieldOrder";
inline constexpr char kImageClipPropUnmappedPixelDepth[] = "OfxImageClipPropUnmappedPixelDepth";
inline constexpr char kImageClipPropUnmappedComponents[] = "OfxImageClipPropUnmappedComponents";
inline constexpr char kImageClipPropContinuousSamples[] = "OfxImageClipPropContinuousSamples";
inline constexpr char kImagePropPixelAspectRatio[] = "OfxImagePropPixelAspectRatio";
// Points at the first pixel of the image's bounds, its bottom-left corner; each row starts
// kImagePropRowBytes after the previous one, and that step may be negative.
inline constexpr char kImagePropData[] = "OfxImagePropData";
// Four ints, x1 y1 x2 y2, with x2 and y2 exclusive, so bounds 0 0 1920 1080 hold 1920 by 1080
// pixels.
inline constexpr char kImagePropBounds[] = "OfxImagePropBounds";
inline constexpr char kImagePropRegionOfDefinition[] = "OfxImagePropRegionOfDefinition";
inline constexpr char kImagePropRowBytes[] = "OfxImagePropRowBytes";
inline constexpr char kImagePropField[] = "OfxImagePropField";
inline constexpr char kImagePropUniqueIdentifier[] = "OfxImagePropUniqueIdentifier";

// Pixel depths, components, premultiplication and fields.
inline constexpr char kBitDepthNone[] = "OfxBitDepthNone";
// Bytes per channel follow from the name: Byte 1, Short 2, Half 2, Float 4.
inline constexpr char kBitDepthByte[] = "OfxBitDepthByte";
inline constexpr char kBitDepthShort[] = "OfxBitDepthShort";
inline constexpr char kBitDepthHalf[] = "OfxBitDepthHalf";
inline constexpr char kBitDepthFloat[] = "OfxBitDepthFloat";
inline constexpr char kImageComponentNone[] = "OfxImageComponentNone";
inline constexpr char kImageComponentRGBA[] = "OfxImageComponentRGBA";
inline constexpr char kImageComponentRGB[] = "OfxImageComponentRGB";
inline constexpr char kImageComponentAlpha[] = "OfxImageComponentAlpha";
// Values of kImageEffectPropPreMultiplication, followed by the values of the field properties.
inline constexpr char kImageOpaque[] = "OfxImageOpaque";
inline constexpr char kImagePreMultiplied[] = "OfxImageAlphaPremultiplied";
inline constexpr char kImageUnPreMultiplied[] = "OfxImageAlphaUnPremultiplied";
inline constexpr char kImageFieldNone[] = "OfxFieldNone";
inline constexpr char kImageFieldBoth[] = "OfxFieldBoth";
inline constexpr char kImageFieldLower[] = "OfxFieldLower";
inline constexpr char kImageFieldUpper[] = "OfxFieldUpper";
inline constexpr char kImageFieldSingle[] = "OfxFieldSingle";
inline constexpr char kImageFieldDoubled[] = "OfxFieldDoubled";

// Parameter types.
inline constexpr char kParamTypeInteger[] = "OfxParamTypeInteger";
// Values of kParamPropType and of the paramType argument to paramDefine.
inline constexpr char kParamTypeDouble[] = "OfxParamTypeDouble";
inline constexpr char kParamTypeBoolean[] = "OfxParamTypeBoolean";
inline constexpr char kParamTypeChoice[] = "OfxParamTypeChoice";
inline constexpr char kParamTypeStrChoice[] = "OfxParamTypeStrChoice";
inline constexpr char kParamTypeRGBA[] = "OfxParamTypeRGBA";
inline constexpr char kParamTypeRGB[] = "OfxParamTypeRGB";
inline constexpr char kParamTypeDouble2D[] = "OfxParamTypeDouble2D";
inline constexpr char kParamTypeInteger2D[] = "OfxParamTypeInteger2D";
inline constexpr char kParamTypeDouble3D[] = "OfxParamTypeDouble3D";
inline constexpr char kParamTypeInteger3D[] = "OfxParamTypeInteger3D";
inline constexpr char kParamTypeString[] = "OfxParamTypeString";
inline constexpr char kParamTypeCustom[] = "OfxParamTypeCustom";
inline constexpr char kParamTypeBytes[] = "OfxParamTypeBytes";
inline constexpr char kParamTypeGroup[] = "OfxParamTypeGroup";
inline constexpr char kParamTypePage[] = "OfxParamTypePage";
inline constexpr char kParamTypePushButton[] = "OfxParamTypePushButton";
inline constexpr char kParamTypeParametric[] = "OfxParamTypeParametric";

// Parameter properties and their values.
inline constexpr char kParamPropType[] = "OfxParamPropType";
inline constexpr char kParamPropScriptName[] = "OfxParamPropScriptName";
inline constexpr char kParamPropHint[] = "OfxParamPropHint";
// The default's type and count follow the parameter, so an RGBA parameter's default is four
// doubles.
inline constexpr char kParamPropDefault[] = "OfxParamPropDefault";
inline constexpr char kParamPropDoubleType[] = "OfxParamPropDoubleType";
inline constexpr char kParamDoubleTypePlain[] = "OfxParamDoubleTypePlain";
inline constexpr char kParamPropDefaultCoordinateSystem[] = "OfxParamPropDefaultCoordinateSystem";
inline constexpr char kParamCoordinatesCanonical[] = "OfxParamCoordinatesCanonical";
inline constexpr char kParamPropAnimates[] = "OfxParamPropAnimates";
inline constexpr char kParamPropIsAnimating[] = "OfxParamPropIsAnimating";
inline constexpr char kParamPropIsAutoKeying[] = "OfxParamPropIsAutoKeying";
inline constexpr char kParamPropPersistant[] = "OfxParamPropPersistant";
inline constexpr char kParamPropEvaluateOnChange[] = "OfxParamPropEvaluateOnChange";
inline constexpr char kParamPropPluginMayWrite[] = "OfxParamPropPluginMayWrite";
inline constexpr char kParamPropCacheInvalidation[] = "OfxParamPropCacheInvalidation";
inline constexpr char kParamInvalidateValueChange[] = "OfxParamInvalidateValueChange";
inline constexpr char kParamPropSecret[] = "OfxParamPropSecret";
inline constexpr char kParamPropEnabled[] = "OfxParamPropEnabled";
// A pointer the plug-in attaches to a parameter for its own use.
inline constexpr char kParamPropDataPtr[] = "OfxParamPropDataPtr";
// Names the group parameter this one sits in.
inline constexpr char kParamPropParent[] = "OfxParamPropParent";
inline constexpr char kParamPropGroupOpen[] = "OfxParamPropGroupOpen";
inline constexpr char kParamPropPageChild[] = "OfxParamPropPageChild";
inline constexpr char kParamPropCanUndo[] = "OfxParamPropCanUndo";
inline constexpr char kParamPropMin[] = "OfxParamPropMin";
inline constexpr char kParamPropMax[] = "OfxParamPropMax";
inline constexpr char kParamPropDisplayMin[] = "OfxParamPropDisplayMin";
inline constexpr char kParamPropDisplayMax[] = "OfxParamPropDisplayMax";
inline constexpr char kParamPropIncrement[] = "OfxParamPropIncrement";
inline constexpr char kParamPropDigits[] = "OfxParamPropDigits";
inline constexpr char kParamPropDimensionLabel[] = "OfxParamPropDimensionLabel";
inline constexpr char kParamPropShowTimeMarker[] = "OfxParamPropShowTimeMarker";
// Multi-valued strings; for a Choice parameter the int value is an index into them, so 2 picks the
// third option.
inline constexpr char kParamPropChoiceOption[] = "OfxParamPropChoiceOption";
inline constexpr char kParamPropStringMode[] = "OfxParamPropStringMode";
inline constexpr char kParamStringIsSingleLine[] = "OfxParamStringIsSingleLine";
inline constexpr char kParamPropStringFilePathExists[] = "OfxParamPropStringFilePathExists";
// Not "...CustomInterpCallbackV1": the reference gives this value.
inline constexpr char kParamPropCustomInterpCallbackV1[] = "OfxParamPropCustomCallbackV1";
inline constexpr char kParamPropInteractV1[] = "OfxParamPropInteractV1";
inline constexpr char kParamPropInteractSize[] = "OfxParamPropInteractSize";
inline constexpr char kParamPropInteractSizeAspect[] = "OfxParamPropInteractSizeAspect";
inline constexpr char kParamPropInteractMinimumSize[] = "OfxParamPropInteractMinimumSize";
inline constexpr char kParamPropInteractPreferedSize[] = "OfxParamPropInteractPreferedSize";
inline constexpr char kParamPropHasHostOverlayHandle[] = "OfxParamPropHasHostOverlayHandle";
// The reference spells this value with a leading "k".
inline constexpr char kParamPropUseHostOverlayHandle[] = "kOfxParamPropUseHostOverlayHandle";

// Message types.
inline constexpr char kMessageFatal[] = "OfxMessageFatal";
// Values of messageType; a kMessageQuestion message expects kStatReplyYes or kStatReplyNo back.
inline constexpr char kMessageError[] = "OfxMessageError";
inline constexpr char kMessageWarning[] = "OfxMessageWarning";
inline constexpr char kMessageMessage[] = "OfxMessageMessage";
inline constexpr char kMessageLog[] = "OfxMessageLog";
inline constexpr char kMessageQuestion[] = "OfxMessageQuestion";

}  // namespace testhost::ofx
