#pragma once

#include <string>

#include "ofx/Enums.h"
#include "ofx/Image.h"
#include "ofx/PropertySet.h"
#include "ofx/api/OfxImageEffect.h"

namespace OFX {

// A clip of an effect instance, fetched with ImageEffect::fetchClip.
class Clip {
public:
    Clip(const std::string& name, OfxImageClipHandle handle, OfxPropertySetHandle props);
    Clip(const Clip&) = delete;
    Clip& operator=(const Clip&) = delete;

    const std::string& name() const { return _name; }
    const std::string& getName() const { return _name; }
    OfxImageClipHandle getHandle() const { return _handle; }
    PropertySet& getPropertySet() { return _props; }

    std::string getLabel() const;
    BitDepthEnum getPixelDepth() const;
    PixelComponentEnum getPixelComponents() const;
    int getPixelComponentCount() const { return componentCount(getPixelComponents()); }
    BitDepthEnum getUnmappedPixelDepth() const;
    PixelComponentEnum getUnmappedPixelComponents() const;
    PreMultiplicationEnum getPreMultiplication() const;
    double getPixelAspectRatio() const;
    double getFrameRate() const;
    OfxRangeD getFrameRange() const;
    bool isConnected() const;
    bool hasContinuousSamples() const;
    OfxRectD getRegionOfDefinition(double time) const;

    // The image at a time, owned by the caller (deleting it releases it), or
    // null when the host has none there.
    Image* fetchImage(double time);
    Image* fetchImage(double time, const OfxRectD& region);

private:
    Image* fetchImage(double time, const OfxRectD* region);

    std::string _name;
    OfxImageClipHandle _handle;
    mutable PropertySet _props;
};

} // namespace OFX
