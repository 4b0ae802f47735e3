// An image in memory as an OFX host lays it out: bounds anywhere in pixel space, rows from
// the bottom up, row bytes that may exceed the pixels of a row (padding), 8-bit, 16-bit or
// float components, RGB, RGBA or alpha. Padding bytes hold a guard pattern so a write
// outside the pixels can be seen; the pixels may also be placed against an inaccessible page
// (then the last row has no padding: the pixels end where the memory does).
#pragma once

#include "tests/host/ImageMemory.h"
#include "tests/host/OfxReference.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace testhost {

enum class Depth { Byte, Short, Float };
enum class Components { RGB, RGBA, Alpha };

const char* depthName(Depth depth);            // ofx::kBitDepthByte ...
const char* componentsName(Components c);      // ofx::kImageComponentRGBA ...
Depth depthFromName(const std::string& name);  // throws std::invalid_argument
Components componentsFromName(const std::string& name);
int bytesPerComponent(Depth depth);
int componentCount(Components c);

class TestImage {
public:
    // rowPadding extra bytes follow the pixels of every row.
    TestImage(Depth depth, Components components, OfxRectI bounds, int rowPadding = 0,
              Placement placement = Placement::Heap);

    Depth depth() const { return depth_; }
    Components components() const { return components_; }
    OfxRectI bounds() const { return bounds_; }
    int width() const { return bounds_.x2 - bounds_.x1; }
    int height() const { return bounds_.y2 - bounds_.y1; }
    int componentCount() const { return testhost::componentCount(components_); }
    int pixelBytes() const { return componentCount() * bytesPerComponent(depth_); }
    int rowBytes() const { return rowBytes_; }
    Placement placement() const { return bytes_.placement(); }

    // Address of the pixel (bounds.x1, bounds.y1), as ofx::kImagePropData gives it.
    void* data() { return bytes_.data(); }
    const void* data() const { return bytes_.data(); }
    void* pixelAddress(int x, int y);  // null outside the bounds
    const void* pixelAddress(int x, int y) const;

    // Component c of pixel (x, y), normalised: 0..1 for 8 and 16 bits, as stored for float.
    float get(int x, int y, int c) const;
    void set(int x, int y, int c, float value);
    void fill(const std::function<float(int x, int y, int c)>& value);

    // The pixels as packed rows (no padding), bottom row first, and back.
    std::vector<uint8_t> packedPixels() const;
    void setPackedPixels(const std::vector<uint8_t>& packed);

    // Pixels equal to other's over these bounds, component for component; first difference in why.
    bool samePixels(const TestImage& other, std::string* why = nullptr, float tolerance = 0.0f) const;
    bool paddingIntact() const;

    // A colour ramp: red across, green up, blue a diagonal, alpha 1.
    static TestImage gradient(Depth depth, Components components, OfxRectI bounds, int rowPadding = 0,
                              Placement placement = Placement::Heap);

private:
    Depth depth_;
    Components components_;
    OfxRectI bounds_;
    int rowBytes_;
    ImageMemory bytes_;
};

}  // namespace testhost
