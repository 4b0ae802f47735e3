/*
 * Lays out an image over ImageMemory as an OFX host would and checks it. The constructor validates
 * bounds and padding, derives the row stride, sizes the storage, and zeros only the pixel bytes,
 * so row padding keeps the guard byte. pixelAddress maps coordinates, counted from the bounds'
 * corner, through that stride. get and set convert between normalised floats and stored
 * components, the packed-pixel calls strip or restore padding, and samePixels and paddingIntact
 * are the checks tests use. Free functions map Depth and Components to and from their OFX names
 * and sizes.
 */
#include "tests/host/TestImage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>
#include <stdexcept>

namespace testhost {
namespace {

// The byte ImageMemory is filled with; padding keeps it because the constructor zeros only pixel
// bytes.
constexpr uint8_t kGuard = 0xCD;

int checkedRowBytes(OfxRectI bounds, int pixelBytes, int rowPadding)
{
    // Zero width or height is allowed; only reversed bounds or negative padding throw.
    if (bounds.x2 < bounds.x1 || bounds.y2 < bounds.y1 || rowPadding < 0)
        throw std::invalid_argument("bad image bounds or padding");
    // Bounds {0, 0, 2, 2} with 4-byte RGBA pixels and padding 4 give 2 * 4 + 4 = 12.
    return (bounds.x2 - bounds.x1) * pixelBytes + rowPadding;
}

// Guarded memory ends with the last pixel: the last row's padding is not there.
size_t storageBytes(OfxRectI bounds, int rowBytes, int rowPadding, Placement placement)
{
    const size_t height = size_t(bounds.y2 - bounds.y1);
    if (height == 0)
        return 0;
    // Guarded placements drop the last row's padding: with rowBytes 12, height 2 and padding 4,
    // the heap holds 24 bytes and guarded memory 20, ending at the last pixel byte.
    return size_t(rowBytes) * height - (placement == Placement::Heap ? 0 : size_t(rowPadding));
}

}  // namespace

const char* depthName(Depth depth)
{
    switch (depth) {
    case Depth::Byte: return ofx::kBitDepthByte;
    case Depth::Short: return ofx::kBitDepthShort;
    case Depth::Float: return ofx::kBitDepthFloat;
    }
    return ofx::kBitDepthNone;
}

const char* componentsName(Components c)
{
    switch (c) {
    case Components::RGB: return ofx::kImageComponentRGB;
    case Components::RGBA: return ofx::kImageComponentRGBA;
    case Components::Alpha: return ofx::kImageComponentAlpha;
    }
    return ofx::kImageComponentNone;
}

Depth depthFromName(const std::string& name)
{
    for (Depth d : {Depth::Byte, Depth::Short, Depth::Float})
        if (name == depthName(d))
            return d;
    throw std::invalid_argument("unsupported pixel depth " + name);
}

Components componentsFromName(const std::string& name)
{
    for (Components c : {Components::RGB, Components::RGBA, Components::Alpha})
        if (name == componentsName(c))
            return c;
    throw std::invalid_argument("unsupported components " + name);
}

int bytesPerComponent(Depth depth)
{
    return depth == Depth::Byte ? 1 : depth == Depth::Short ? 2 : 4;
}

int componentCount(Components c)
{
    return c == Components::RGBA ? 4 : c == Components::RGB ? 3 : 1;
}

TestImage::TestImage(Depth depth, Components components, OfxRectI bounds, int rowPadding, Placement placement)
    : depth_(depth),
      components_(components),
      bounds_(bounds),
      rowBytes_(checkedRowBytes(bounds, testhost::componentCount(components) * bytesPerComponent(depth), rowPadding)),
      bytes_(storageBytes(bounds, rowBytes_, rowPadding, placement), placement, kGuard)
{
    // Only each row's pixel bytes are zeroed; padding stays at the guard byte.
    for (int y = bounds.y1; y < bounds.y2; ++y)
        std::memset(pixelAddress(bounds.x1, y), 0, size_t(width() * pixelBytes()));
}

const void* TestImage::pixelAddress(int x, int y) const
{
    if (x < bounds_.x1 || x >= bounds_.x2 || y < bounds_.y1 || y >= bounds_.y2)
        return nullptr;
    // Rows count up from y1: with bounds {-3, 5, 7, 9}, pixel (-2, 6) is one rowBytes plus one
    // pixelBytes past data().
    return bytes_.data() + size_t(y - bounds_.y1) * size_t(rowBytes_) + size_t(x - bounds_.x1) * size_t(pixelBytes());
}

void* TestImage::pixelAddress(int x, int y)
{
    // Reuses the const overload, so the bounds check lives in one place.
    return const_cast<void*>(static_cast<const TestImage*>(this)->pixelAddress(x, y));
}

float TestImage::get(int x, int y, int c) const
{
    const void* p = pixelAddress(x, y);
    if (!p || c < 0 || c >= componentCount())
        throw std::out_of_range("pixel outside the image");
    switch (depth_) {
    case Depth::Byte: return static_cast<const uint8_t*>(p)[c] / 255.0f;
    case Depth::Short: return static_cast<const uint16_t*>(p)[c] / 65535.0f;
    case Depth::Float: return static_cast<const float*>(p)[c];
    }
    return 0.0f;
}

void TestImage::set(int x, int y, int c, float value)
{
    void* p = pixelAddress(x, y);
    if (!p || c < 0 || c >= componentCount())
        throw std::out_of_range("pixel outside the image");
    // Only integer depths are clamped to 0..1; float stores the value as given. At byte depth 0.5
    // becomes lround(127.5) = 128, which reads back as 128 / 255, about 0.502.
    const float unit = std::min(1.0f, std::max(0.0f, value));
    switch (depth_) {
    case Depth::Byte: static_cast<uint8_t*>(p)[c] = uint8_t(std::lround(unit * 255.0f)); break;
    case Depth::Short: static_cast<uint16_t*>(p)[c] = uint16_t(std::lround(unit * 65535.0f)); break;
    case Depth::Float: static_cast<float*>(p)[c] = value; break;
    }
}

void TestImage::fill(const std::function<float(int x, int y, int c)>& value)
{
    for (int y = bounds_.y1; y < bounds_.y2; ++y)
        for (int x = bounds_.x1; x < bounds_.x2; ++x)
            for (int c = 0; c < componentCount(); ++c)
                set(x, y, c, value(x, y, c));
}

std::vector<uint8_t> TestImage::packedPixels() const
{
    // A row counts only pixel bytes, not padding.
    const size_t row = size_t(width() * pixelBytes());
    std::vector<uint8_t> out(row * size_t(height()));
    for (int y = 0; y < height(); ++y)
        std::memcpy(out.data() + size_t(y) * row, bytes_.data() + size_t(y) * size_t(rowBytes_), row);
    return out;
}

void TestImage::setPackedPixels(const std::vector<uint8_t>& packed)
{
    const size_t row = size_t(width() * pixelBytes());
    // The input must be exactly width * pixelBytes * height bytes.
    if (packed.size() != row * size_t(height()))
        throw std::invalid_argument("packed pixels of the wrong size");
    for (int y = 0; y < height(); ++y)
        std::memcpy(bytes_.data() + size_t(y) * size_t(rowBytes_), packed.data() + size_t(y) * row, row);
}

bool TestImage::samePixels(const TestImage& other, std::string* why, float tolerance) const
{
    auto fail = [&](const std::string& text) {
        if (why)
            *why = text;
        return false;
    };
    // Depths are not compared: values are compared after normalisation, so a byte image and a
    // float image can match within tolerance.
    if (componentCount() != other.componentCount())
        return fail("different component counts");
    // Walks this image's bounds only; other must cover them but may be larger.
    for (int y = bounds_.y1; y < bounds_.y2; ++y)
        for (int x = bounds_.x1; x < bounds_.x2; ++x) {
            if (!other.pixelAddress(x, y))
                return fail("pixel outside the other image");
            for (int c = 0; c < componentCount(); ++c) {
                const float a = get(x, y, c), b = other.get(x, y, c);
                // Written as a negated comparison so that a NaN difference fails too.
                if (!(std::fabs(a - b) <= tolerance)) {
                    std::ostringstream text;
                    text << "pixel (" << x << ", " << y << ") component " << c << ": " << a << " vs " << b;
                    return fail(text.str());
                }
            }
        }
    return true;
}

bool TestImage::paddingIntact() const
{
    const size_t row = size_t(width() * pixelBytes());
    for (int y = 0; y < height(); ++y)
        for (size_t i = size_t(y) * size_t(rowBytes_) + row; i < std::min(bytes_.size(), size_t(y + 1) * size_t(rowBytes_));
             ++i)
            if (bytes_.data()[i] != kGuard)
                return false;
    return true;
}

TestImage TestImage::gradient(Depth depth, Components components, OfxRectI bounds, int rowPadding,
                             Placement placement)
{
    TestImage image(depth, components, bounds, rowPadding, placement);
    // max(1, ...) avoids dividing by zero when a side is one pixel wide. Width 10 gives w = 9, so
    // the pixel at x1 + 9 gets u = 1.
    const float w = float(std::max(1, image.width() - 1)), h = float(std::max(1, image.height() - 1));
    image.fill([&](int x, int y, int c) {
        const float u = float(x - bounds.x1) / w, v = float(y - bounds.y1) / h;
        // Alpha-only images take the horizontal ramp.
        if (components == Components::Alpha)
            return u;
        switch (c) {
        case 0: return u;
        case 1: return v;
        // Blue is 0 at the top-left (u 0, v 1), 0.5 at the bottom-left, and 1 at the bottom-right.
        case 2: return 0.5f * (u + (1.0f - v));
        default: return 1.0f;
        }
    });
    return image;
}

}  // namespace testhost
