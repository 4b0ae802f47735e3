/*
 * Holds one image's bytes in memory and an ImagePixels view on them for the code under test. The
 * constructor fills every byte with kSentinel, and get and set convert between the 0..1 scale and
 * 1-, 2- or 4-byte float storage. isUntouched and paddingIsUntouched then show which bytes a call
 * wrote. view.data points into memory, so anything that reallocates memory must point it there
 * again.
 */
#pragma once
// Pixel memory laid out as a host lays out an image: given bounds, padded rows, a sentinel byte
// in the padding so that stray writes show.

#include <cstdint>
#include <cstring>
#include <vector>

#include "render/ImagePixels.h"

struct TestImage {
    static constexpr uint8_t kSentinel = 0xEE;

    TestImage(OfxRectI bounds, int components, int bytesPerComponent, int paddingBytes = 24)
    {
        view.bounds = bounds;
        view.components = components;
        view.bytesPerComponent = bytesPerComponent;
        // Row stride is width times pixel bytes plus padding; width 4 with 3 components of 2 bytes
        // and padding 24 gives 48 bytes.
        view.rowBytes = std::ptrdiff_t(bounds.x2 - bounds.x1) * view.pixelBytes() + paddingBytes;
        memory.assign(std::size_t(view.rowBytes) * std::size_t(bounds.y2 - bounds.y1), kSentinel);
        view.data = memory.data();
    }

    // Component k of pixel (x, y) on the 0..1 scale.
    float get(int x, int y, int k) const
    {
        const unsigned char* p = view.pixel(x, y) + k * view.bytesPerComponent;
        switch (view.bytesPerComponent) {
        case 1: return *p / 255.0f;
        case 2: { uint16_t v; std::memcpy(&v, p, 2); return v / 65535.0f; }
        default: { float v; std::memcpy(&v, p, 4); return v; }
        }
    }
    void set(int x, int y, int k, float value)
    {
        unsigned char* p = view.pixel(x, y) + k * view.bytesPerComponent;
        switch (view.bytesPerComponent) {
        // Adding 0.5 before truncating rounds in-range values to nearest, so 0.5 gives 128.
        case 1: *p = uint8_t(value * 255.0f + 0.5f); break;
        case 2: { uint16_t v = uint16_t(value * 65535.0f + 0.5f); std::memcpy(p, &v, 2); break; }
        default: std::memcpy(p, &value, 4); break;
        }
    }
    // A deterministic pattern of in-range values over every pixel.
    void fillPattern(unsigned seed = 1)
    {
        for (int y = view.bounds.y1; y < view.bounds.y2; ++y)
            for (int x = view.bounds.x1; x < view.bounds.x2; ++x)
                for (int k = 0; k < view.components; ++k)
                    set(x, y, k, float((x * 7 + y * 13 + k * 29 + seed * 31) % 256) / 255.0f);
    }
    bool isUntouched(int x, int y) const
    {
        const unsigned char* p = view.pixel(x, y);
        for (int i = 0; i < view.pixelBytes(); ++i)
            if (p[i] != kSentinel)
                return false;
        return true;
    }
    bool paddingIsUntouched() const
    {
        // Bytes past used in each row are padding.
        const std::size_t used = std::size_t(view.bounds.x2 - view.bounds.x1) * view.pixelBytes();
        for (int y = view.bounds.y1; y < view.bounds.y2; ++y) {
            const unsigned char* row = view.pixel(view.bounds.x1, y);
            for (std::size_t i = used; i < std::size_t(view.rowBytes); ++i)
                if (row[i] != kSentinel)
                    return false;
        }
        return true;
    }
    static bool inside(const OfxRectI& r, int x, int y) { return x >= r.x1 && x < r.x2 && y >= r.y1 && y < r.y2; }

    ImagePixels view;
    std::vector<unsigned char> memory;
};
