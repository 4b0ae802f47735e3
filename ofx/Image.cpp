/*
 * Wraps one image: either a host image whose properties are read once at construction and which is
 * released back to the host on destruction, or caller-owned memory with no host handle. Every
 * getter returns the values cached at construction, so a later change on the host is not seen.
 * getPixelAddress turns pixel coordinates into a byte address from the bounds, row bytes and pixel
 * size.
 */
#include "ofx/Image.h"

#include <cstddef>

#include "ofx/Exceptions.h"
#include "ofx/HostSuites.h"
#include "ofx/api/OfxApi.h"
#include "support/Log.h"

namespace OFX {

Image::Image(OfxPropertySetHandle props) : _props(props)
{
    // A throwing read must release the host image here, because the destructor does not run for an
    // object whose constructor failed.
    try {
        readProperties();
    } catch (...) {
        release();
        throw;
    }
}

void Image::readProperties()
{
    _data = _props.propGetPointer(kOfxImagePropData);
    _bounds = _props.propGetRectI(kOfxImagePropBounds);
    _rowBytes = _props.propGetInt(kOfxImagePropRowBytes);
    _depth = mapBitDepthStringToEnum(_props.propGetString(kOfxImageEffectPropPixelDepth));
    _components = mapPixelComponentStringToEnum(_props.propGetString(kOfxImageEffectPropComponents));
    // The rest only describes the pixels; a host that leaves it out still gives a usable image.
    _premult = mapPreMultiplicationStringToEnum(_props.propGetString(kOfxImageEffectPropPreMultiplication, 0, false));
    // The region of definition defaults to the bounds and is replaced only by a full four-value
    // property.
    _regionOfDefinition = _bounds;
    if (_props.propGetDimension(kOfxImagePropRegionOfDefinition, false) == 4)
        _regionOfDefinition = _props.propGetRectI(kOfxImagePropRegionOfDefinition, false);
    if (_props.propGetDimension(kOfxImagePropPixelAspectRatio, false) == 1)
        _pixelAspectRatio = _props.propGetDouble(kOfxImagePropPixelAspectRatio, 0, false);
    if (_props.propGetDimension(kOfxImageEffectPropRenderScale, false) == 2)
        _renderScale = _props.propGetPointD(kOfxImageEffectPropRenderScale, false);
    _field = mapFieldStringToEnum(_props.propGetString(kOfxImagePropField, 0, false));
    _uniqueIdentifier = _props.propGetString(kOfxImagePropUniqueIdentifier, 0, false);
}

Image::Image(void* data, const OfxRectI& bounds, int rowBytes, BitDepthEnum depth, PixelComponentEnum components)
    : _data(data), _bounds(bounds), _regionOfDefinition(bounds), _rowBytes(rowBytes), _depth(depth),
      _components(components)
{
}

Image::~Image() { release(); }

// Returns at once for an image without a valid handle, and clearing the handle at the end makes a
// second call do nothing; a failed release is only logged.
void Image::release()
{
    if (!_props.isValid())
        return;
    // Never throw from here: the host may already be gone when a caller cleans up late.
    if (!Private::suitesLoaded())
        return;
    OfxStatus status = Private::imageEffectSuite().clipReleaseImage(_props.propSetHandle());
    Log::warning(status != kOfxStatOK, "clipReleaseImage failed: %s", statusName(status));
    _props.propSetHandle(nullptr);
}

void* Image::getPixelAddress(int x, int y) const
{
    int pixelBytes = getPixelBytes();
    if (!_data || pixelBytes == 0 || x < _bounds.x1 || x >= _bounds.x2 || y < _bounds.y1 || y >= _bounds.y2)
        return nullptr;
    // Offsets are computed in ptrdiff_t so large images do not overflow int, and a negative row
    // stride steps backward. With bounds starting at (10, 20), rowBytes 4096 and 16-byte pixels,
    // pixel (12, 21) lies at 1*4096 + 2*16 = 4128 bytes.
    std::ptrdiff_t offset = std::ptrdiff_t(y - _bounds.y1) * _rowBytes + std::ptrdiff_t(x - _bounds.x1) * pixelBytes;
    return static_cast<char*>(_data) + offset;
}

} // namespace OFX
