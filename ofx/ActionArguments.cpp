/*
 * Each setter writes one property into the action's out-arguments and only then sets _anySet.
 * Per-clip properties are keyed by prefix and clip name, while effect-wide ones use a fixed name.
 */
#include "ofx/ActionArguments.h"

#include "ofx/Clip.h"
#include "ofx/api/OfxApi.h"

namespace OFX {

namespace {

// Per-clip out-arguments are named by a prefix and the clip's name.
std::string perClip(const char* prefix, const Clip& clip) { return prefix + clip.name(); }

} // namespace

void RegionOfInterestSetter::setRegionOfInterest(const Clip& clip, const OfxRectD& region)
{
    // The region-of-interest and frame-range prefixes come from the OFX API, while components,
    // depth and pixel aspect ratio use the literal prefixes below.
    _outArgs.propSetRectD(perClip(kOfxImageClipPropRoI, clip).c_str(), region);
    _anySet = true;
}

void FramesNeededSetter::setFramesNeeded(const Clip& clip, const OfxRangeD& range)
{
    _outArgs.propSetRangeD(perClip(kOfxImageClipPropFrameRange, clip).c_str(), range);
    _anySet = true;
}

void ClipPreferencesSetter::setClipComponents(const Clip& clip, PixelComponentEnum components)
{
    _outArgs.propSetString(perClip("OfxImageClipPropComponents_", clip).c_str(),
                           mapPixelComponentEnumToString(components));
    _anySet = true;
}

void ClipPreferencesSetter::setClipBitDepth(const Clip& clip, BitDepthEnum depth)
{
    _outArgs.propSetString(perClip("OfxImageClipPropDepth_", clip).c_str(), mapBitDepthEnumToString(depth));
    _anySet = true;
}

void ClipPreferencesSetter::setPixelAspectRatio(const Clip& clip, double par)
{
    _outArgs.propSetDouble(perClip("OfxImageClipPropPAR_", clip).c_str(), par);
    _anySet = true;
}

void ClipPreferencesSetter::setOutputFrameVarying(bool varying)
{
    // Frame variance and premultiplication apply to the whole effect, so no clip name is added;
    // the bool is stored as 0 or 1.
    _outArgs.propSetInt(kOfxImageEffectFrameVarying, varying);
    _anySet = true;
}

void ClipPreferencesSetter::setOutputPremultiplication(PreMultiplicationEnum premult)
{
    _outArgs.propSetString(kOfxImageEffectPropPreMultiplication, mapPreMultiplicationEnumToString(premult));
    _anySet = true;
}

} // namespace OFX
