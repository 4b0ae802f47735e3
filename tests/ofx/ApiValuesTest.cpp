// The plug-in's OFX declarations (ofx/api) against the test host's own table, each written
// from the published OFX API reference: every name and number both sides know must agree, so
// a value mistyped on either side fails here even where the plug-in never uses it.
#include "ofx/api/OfxApi.h"
#include "tests/host/OfxReference.h"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace host = testhost::ofx;

// One status constant seen from both sides: the plug-in's kOfx value and the test host's k value,
// under the same name.
struct SameStatus {
    // The name without either prefix; it is used only in failure messages, where kOfx is put back
    // in front.
    const char* name;
    // OfxStatus is an int in the OFX API, so both values are kept as int and compared as numbers.
    int plugin, host;
};

// The same pairing for string constants: suite, action, type and property names, and the values
// properties take.
struct SameString {
    const char* name;
    // The two pointers need not be equal even when the text is, so the test compares characters
    // and never addresses.
    const char* plugin;
    const char* host;
};

// SAME(StatOK) becomes {"StatOK", kOfxStatOK, host::kStatOK}. The name is stringized and pasted
// onto each side's prefix, so a name that either side lacks stops the build instead of failing at
// run time.
#define SAME(name) {#name, kOfx##name, host::k##name}

// Both tables are aggregate-initialized through SAME. The order of entries decides only the order
// in which failures are reported.
const SameStatus kStatuses[] = {
    SAME(StatOK), SAME(StatFailed), SAME(StatErrFatal), SAME(StatErrUnknown), SAME(StatErrMissingHostFeature),
    SAME(StatErrUnsupported), SAME(StatErrExists), SAME(StatErrFormat), SAME(StatErrMemory), SAME(StatErrBadHandle),
    SAME(StatErrBadIndex), SAME(StatErrValue), SAME(StatReplyYes), SAME(StatReplyNo), SAME(StatReplyDefault),
    SAME(StatErrImageFormat), SAME(StatGPUOutOfMemory), SAME(StatGPURenderFailed),
};

// Covering another constant takes one more SAME entry here. The macro is undefined right after
// this table, so the name SAME is free again in the rest of the file.
const SameString kStrings[] = {
    SAME(ImageEffectPluginApi), SAME(PropertySuite), SAME(ImageEffectSuite), SAME(ParameterSuite), SAME(MemorySuite),
    SAME(MultiThreadSuite), SAME(MessageSuite), SAME(ProgressSuite), SAME(TimeLineSuite), SAME(ActionLoad),
    SAME(ActionDescribe), SAME(ActionUnload), SAME(ActionCreateInstance), SAME(ActionDestroyInstance),
    SAME(ActionInstanceChanged), SAME(ActionBeginInstanceChanged), SAME(ActionEndInstanceChanged),
    SAME(ImageEffectActionDescribeInContext), SAME(ImageEffectActionIsIdentity), SAME(ImageEffectActionRender),
    SAME(TypeImageEffectHost), SAME(TypeImageEffect), SAME(TypeImageEffectInstance), SAME(TypeClip), SAME(TypeImage),
    SAME(TypeParameter), SAME(TypeParameterInstance), SAME(PropAPIVersion), SAME(PropTime), SAME(PropIsInteractive),
    SAME(PluginPropFilePath), SAME(PropInstanceData), SAME(PropType), SAME(PropName), SAME(PropVersion),
    SAME(PropVersionLabel), SAME(PropPluginDescription), SAME(PropLabel), SAME(PropIcon), SAME(PropShortLabel),
    SAME(PropLongLabel), SAME(PropChangeReason), SAME(PropHostOSHandle), SAME(ChangeUserEdited),
    SAME(ChangePluginEdited), SAME(ChangeTime), SAME(ImageEffectContextFilter), SAME(ImageEffectContextGeneral),
    SAME(ImageEffectOutputClipName), SAME(ImageEffectSimpleSourceClipName), SAME(ImageEffectHostPropIsBackground),
    SAME(ImageEffectHostPropNativeOrigin), SAME(ImageEffectPropSupportsOverlays),
    SAME(ImageEffectPropSetableFrameRate), SAME(ImageEffectPropSetableFielding),
    SAME(ParamHostPropSupportsCustomAnimation), SAME(ParamHostPropSupportsStringAnimation),
    SAME(ParamHostPropSupportsBooleanAnimation), SAME(ParamHostPropSupportsChoiceAnimation),
    SAME(ParamHostPropSupportsCustomInteract), SAME(ParamHostPropSupportsParametricAnimation),
    SAME(ParamHostPropMaxParameters), SAME(ParamHostPropMaxPages), SAME(ParamHostPropPageRowColumnCount),
    SAME(ImageEffectPropSupportedContexts), SAME(ImageEffectPluginPropSingleInstance),
    SAME(ImageEffectPluginRenderThreadSafety), SAME(ImageEffectRenderInstanceSafe),
    SAME(ImageEffectPluginPropHostFrameThreading), SAME(ImageEffectPluginPropGrouping),
    SAME(ImageEffectPluginPropOverlayInteractV1), SAME(ImageEffectPluginPropFieldRenderTwiceAlways),
    SAME(ImageEffectPropSupportsMultipleClipDepths), SAME(ImageEffectPropSupportsMultipleClipPARs),
    SAME(ImageEffectPropClipPreferencesSlaveParam), SAME(ImageEffectPropSupportsMultiResolution),
    SAME(ImageEffectPropSupportsTiles), SAME(ImageEffectPropTemporalClipAccess),
    SAME(ImageEffectPropSupportedPixelDepths), SAME(ImageEffectPropSupportedComponents),
    SAME(ImageEffectPropOpenGLRenderSupported), SAME(ImageEffectPropOpenGLEnabled),
    SAME(ImageEffectPropOpenCLRenderSupported), SAME(ImageEffectPropOpenCLSupported),
    SAME(ImageEffectPropOpenCLEnabled), SAME(ImageEffectPropOpenCLCommandQueue),
    SAME(ImageEffectPropCudaRenderSupported), SAME(ImageEffectPropCudaEnabled),
    SAME(ImageEffectPropCudaStreamSupported), SAME(ImageEffectPropCudaStream),
    SAME(ImageEffectPropMetalRenderSupported), SAME(ImageEffectPropMetalEnabled),
    SAME(ImageEffectPropMetalCommandQueue), SAME(ImageEffectPropContext), SAME(ImageEffectPropPixelDepth),
    SAME(ImageEffectPropComponents), SAME(ImageEffectPropPreMultiplication), SAME(ImageEffectPropFrameRate),
    SAME(ImageEffectPropFrameRange), SAME(ImageEffectPropUnmappedFrameRange), SAME(ImageEffectPropUnmappedFrameRate),
    SAME(ImageEffectPropProjectSize), SAME(ImageEffectPropProjectOffset), SAME(ImageEffectPropProjectExtent),
    SAME(ImageEffectPropProjectPixelAspectRatio), SAME(ImageEffectInstancePropEffectDuration),
    SAME(ImageEffectInstancePropSequentialRender), SAME(ImageEffectPropRenderScale),
    SAME(ImageEffectPropRenderWindow), SAME(ImageEffectPropFieldToRender),
    SAME(ImageEffectPropSequentialRenderStatus), SAME(ImageEffectPropInteractiveRenderStatus),
    SAME(ImageEffectPropRenderQualityDraft), SAME(ImageClipPropConnected), SAME(ImageClipPropOptional),
    SAME(ImageClipPropIsMask), SAME(ImageClipPropFieldExtraction), SAME(ImageClipPropFieldOrder),
    SAME(ImageClipPropUnmappedPixelDepth), SAME(ImageClipPropUnmappedComponents),
    SAME(ImageClipPropContinuousSamples), SAME(ImagePropPixelAspectRatio), SAME(ImagePropData), SAME(ImagePropBounds),
    SAME(ImagePropRegionOfDefinition), SAME(ImagePropRowBytes), SAME(ImagePropField), SAME(ImagePropUniqueIdentifier),
    SAME(BitDepthNone), SAME(BitDepthByte), SAME(BitDepthShort), SAME(BitDepthHalf), SAME(BitDepthFloat),
    SAME(ImageComponentNone), SAME(ImageComponentRGBA), SAME(ImageComponentRGB), SAME(ImageComponentAlpha),
    SAME(ImageOpaque), SAME(ImagePreMultiplied), SAME(ImageUnPreMultiplied), SAME(ImageFieldNone),
    SAME(ImageFieldBoth), SAME(ImageFieldLower), SAME(ImageFieldUpper), SAME(ImageFieldSingle),
    SAME(ImageFieldDoubled), SAME(ParamTypeInteger), SAME(ParamTypeDouble), SAME(ParamTypeBoolean),
    SAME(ParamTypeChoice), SAME(ParamTypeStrChoice), SAME(ParamTypeRGBA), SAME(ParamTypeRGB), SAME(ParamTypeDouble2D),
    SAME(ParamTypeInteger2D), SAME(ParamTypeDouble3D), SAME(ParamTypeInteger3D), SAME(ParamTypeString),
    SAME(ParamTypeCustom), SAME(ParamTypeBytes), SAME(ParamTypeGroup), SAME(ParamTypePage), SAME(ParamTypePushButton),
    SAME(ParamTypeParametric), SAME(ParamPropType), SAME(ParamPropScriptName), SAME(ParamPropHint),
    SAME(ParamPropDefault), SAME(ParamPropDoubleType), SAME(ParamDoubleTypePlain),
    SAME(ParamPropDefaultCoordinateSystem), SAME(ParamPropAnimates), SAME(ParamPropIsAnimating),
    SAME(ParamPropIsAutoKeying), SAME(ParamPropPersistant), SAME(ParamPropEvaluateOnChange),
    SAME(ParamPropPluginMayWrite), SAME(ParamPropCacheInvalidation), SAME(ParamInvalidateValueChange),
    SAME(ParamPropSecret), SAME(ParamPropEnabled), SAME(ParamPropDataPtr), SAME(ParamPropParent),
    SAME(ParamPropGroupOpen), SAME(ParamPropPageChild), SAME(ParamPropCanUndo), SAME(ParamPropMin),
    SAME(ParamPropMax), SAME(ParamPropDisplayMin), SAME(ParamPropDisplayMax), SAME(ParamPropIncrement),
    SAME(ParamPropDigits), SAME(ParamPropDimensionLabel), SAME(ParamPropShowTimeMarker), SAME(ParamPropChoiceOption),
    SAME(ParamPropStringMode), SAME(ParamStringIsSingleLine), SAME(ParamPropStringFilePathExists),
    SAME(ParamPropCustomInterpCallbackV1), SAME(ParamPropInteractV1), SAME(ParamPropInteractSize),
    SAME(ParamPropInteractSizeAspect), SAME(ParamPropInteractMinimumSize), SAME(ParamPropInteractPreferedSize),
    SAME(ParamPropHasHostOverlayHandle), SAME(ParamPropUseHostOverlayHandle), SAME(MessageFatal), SAME(MessageError),
    SAME(MessageWarning), SAME(MessageMessage), SAME(MessageLog), SAME(MessageQuestion),
};

#undef SAME

// Only constants that both sides declare are checked; a value that only one side defines is not
// covered by these tests.
TEST(ApiValues, StatusCodesAgreeWithTheHostsTable)
{
    // Each mismatch is an EXPECT naming the plug-in's constant, so one run reports every wrong
    // value instead of stopping at the first.
    for (const SameStatus& s : kStatuses)
        EXPECT_EQ(s.plugin, s.host) << "kOfx" << s.name;
}

// Every string must match character for character, including case, since the comparison is plain
// string equality.
TEST(ApiValues, NamesAgreeWithTheHostsTable)
{
    // Wrapping the plug-in's pointer in std::string makes EXPECT_EQ compare text. Comparing the
    // two const char* directly would compare addresses.
    for (const SameString& s : kStrings)
        EXPECT_EQ(std::string(s.plugin), s.host) << "kOfx" << s.name;
}

}  // namespace
