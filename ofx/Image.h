#pragma once

#include <string>

#include "ofx/Enums.h"
#include "ofx/PropertySet.h"
#include "ofx/api/OfxCore.h"

namespace OFX {

// One image: pixel data laid out in rows of getRowBytes() bytes (possibly
// negative), starting at the bottom-left pixel of getBounds().
class Image {
public:
    // An image fetched from a clip; released to the host by the destructor.
    explicit Image(OfxPropertySetHandle props);
    // An image over memory the caller owns, with no host behind it.
    Image(void* data, const OfxRectI& bounds, int rowBytes, BitDepthEnum depth, PixelComponentEnum components);
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    void* getPixelData() const { return _data; }
    const OfxRectI& getBounds() const { return _bounds; }
    const OfxRectI& getRegionOfDefinition() const { return _regionOfDefinition; }
    int getRowBytes() const { return _rowBytes; }
    BitDepthEnum getPixelDepth() const { return _depth; }
    PixelComponentEnum getPixelComponents() const { return _components; }
    int getPixelComponentCount() const { return componentCount(_components); }
    // Bytes of one pixel; 0 for depths and components this layer does not know.
    int getPixelBytes() const { return componentCount(_components) * bytesPerComponent(_depth); }
    PreMultiplicationEnum getPreMultiplication() const { return _premult; }
    double getPixelAspectRatio() const { return _pixelAspectRatio; }
    const OfxPointD& getRenderScale() const { return _renderScale; }
    FieldEnum getField() const { return _field; }
    const std::string& getUniqueIdentifier() const { return _uniqueIdentifier; }
    PropertySet& getPropertySet() { return _props; }

    // Address of pixel (x, y), or null when it lies outside the bounds or the
    // image has no data or an unknown pixel size.
    void* getPixelAddress(int x, int y) const;

private:
    void readProperties();
    void release();

    PropertySet _props;
    void* _data = nullptr;
    OfxRectI _bounds{0, 0, 0, 0};
    OfxRectI _regionOfDefinition{0, 0, 0, 0};
    int _rowBytes = 0;
    BitDepthEnum _depth = eBitDepthNone;
    PixelComponentEnum _components = ePixelComponentNone;
    PreMultiplicationEnum _premult = eImageOpaque;
    double _pixelAspectRatio = 1;
    OfxPointD _renderScale{1, 1};
    FieldEnum _field = eFieldNone;
    std::string _uniqueIdentifier;
};

} // namespace OFX
