/*
 * Reads a clip's state through its property set, turning OFX strings into enums with the Enums
 * mappings. It asks the image effect suite for regions and images. Suite failures become
 * exceptions through throwSuiteStatusException, except in fetchImage, where a missing image yields
 * null.
 */
#include "ofx/Clip.h"

#include "ofx/Exceptions.h"
#include "ofx/HostSuites.h"
#include "ofx/api/OfxApi.h"
#include "support/Log.h"

namespace OFX {

Clip::Clip(const std::string& name, OfxImageClipHandle handle, OfxPropertySetHandle props)
    : _name(name), _handle(handle), _props(props)
{
}

std::string Clip::getLabel() const { return _props.propGetString(kOfxPropLabel); }

BitDepthEnum Clip::getPixelDepth() const
{
    // A string the mapping does not know comes back as eBitDepthCustom; the components getters
    // give ePixelComponentCustom in the same way.
    return mapBitDepthStringToEnum(_props.propGetString(kOfxImageEffectPropPixelDepth));
}

PixelComponentEnum Clip::getPixelComponents() const
{
    return mapPixelComponentStringToEnum(_props.propGetString(kOfxImageEffectPropComponents));
}

BitDepthEnum Clip::getUnmappedPixelDepth() const
{
    return mapBitDepthStringToEnum(_props.propGetString(kOfxImageClipPropUnmappedPixelDepth));
}

PixelComponentEnum Clip::getUnmappedPixelComponents() const
{
    return mapPixelComponentStringToEnum(_props.propGetString(kOfxImageClipPropUnmappedComponents));
}

PreMultiplicationEnum Clip::getPreMultiplication() const
{
    return mapPreMultiplicationStringToEnum(_props.propGetString(kOfxImageEffectPropPreMultiplication));
}

double Clip::getPixelAspectRatio() const { return _props.propGetDouble(kOfxImagePropPixelAspectRatio); }

double Clip::getFrameRate() const { return _props.propGetDouble(kOfxImageEffectPropFrameRate); }

OfxRangeD Clip::getFrameRange() const { return _props.propGetRangeD(kOfxImageEffectPropFrameRange); }

// Any nonzero value counts as true.
bool Clip::isConnected() const { return _props.propGetInt(kOfxImageClipPropConnected) != 0; }

bool Clip::hasContinuousSamples() const { return _props.propGetInt(kOfxImageClipPropContinuousSamples) != 0; }

OfxRectD Clip::getRegionOfDefinition(double time) const
{
    OfxRectD rod{0, 0, 0, 0};
    // The rectangle starts zeroed, and a failing status throws with the clip's name in the
    // message.
    throwSuiteStatusException(Private::imageEffectSuite().clipGetRegionOfDefinition(_handle, time, &rod),
                              "region of definition of " + _name);
    return rod;
}

// Both public overloads meet in the private one; this overload passes a null region, which asks
// the host for the image without a region of its own.
Image* Clip::fetchImage(double time) { return fetchImage(time, nullptr); }

Image* Clip::fetchImage(double time, const OfxRectD& region) { return fetchImage(time, &region); }

Image* Clip::fetchImage(double time, const OfxRectD* region)
{
    OfxPropertySetHandle image = nullptr;
    OfxStatus status = Private::imageEffectSuite().clipGetImage(_handle, time, region, &image);
    // Every call is logged with the clip, time and status before the result is judged.
    Log::print("clipGetImage %s at %g: %s", _name.c_str(), time, statusName(status));
    // kOfxStatFailed is how a host says there is no image at that time.
    if (status == kOfxStatFailed || (status == kOfxStatOK && !image))
        return nullptr;
    throwSuiteStatusException(status, "image of " + _name);
    return new Image(image);
}

} // namespace OFX
