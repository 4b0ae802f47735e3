#pragma once
// Byte layouts of the two files shared with the Huemill desktop application. Both sides map the
// same bytes on the same machine, so the structures are plain, unpadded and in native byte order.

#include <cstddef>
#include <cstdint>

// "$LutSharedImage$": the plug-in publishes one source frame for the application.
struct ImageMapping {
    static constexpr std::size_t kPixelCapacity = 4096u * 2160u * 16u;  // 4K float RGBA
    static constexpr std::size_t kHeaderBytes = 288;  // the words before the pixels

    int32_t openRequest;
    int32_t pluginId;
    int32_t lock;
    int32_t imageReady;
    int32_t presetSaved;
    char clipLabel[256];
    int32_t bytesPerPixel;
    int32_t frameWidth;
    int32_t frameHeight;
    unsigned char pixels[kPixelCapacity];
};

// "$LutShared$": the application hands an edited LUT back, one plane per output channel.
struct LutMapping {
    static constexpr int kMaxLutSize = 64;
    static constexpr std::size_t kPlaneEntries = 64u * 64u * 64u;
    static constexpr std::size_t kHeaderBytes = 280;  // the words before the planes

    int32_t openRequest;
    int32_t pluginId;
    int32_t lutReady;
    int32_t lutSize;
    float inputMin;
    float inputMax;
    char title[256];
    float redPlane[kPlaneEntries];
    float greenPlane[kPlaneEntries];
    float bluePlane[kPlaneEntries];
};

static_assert(sizeof(float) == 4, "the shared files hold IEEE single floats");

static_assert(offsetof(ImageMapping, openRequest) == 0, "ImageMapping layout");
static_assert(offsetof(ImageMapping, pluginId) == 4, "ImageMapping layout");
static_assert(offsetof(ImageMapping, lock) == 8, "ImageMapping layout");
static_assert(offsetof(ImageMapping, imageReady) == 12, "ImageMapping layout");
static_assert(offsetof(ImageMapping, presetSaved) == 16, "ImageMapping layout");
static_assert(offsetof(ImageMapping, clipLabel) == 20, "ImageMapping layout");
static_assert(offsetof(ImageMapping, bytesPerPixel) == 276, "ImageMapping layout");
static_assert(offsetof(ImageMapping, frameWidth) == 280, "ImageMapping layout");
static_assert(offsetof(ImageMapping, frameHeight) == 284, "ImageMapping layout");
static_assert(offsetof(ImageMapping, pixels) == 288, "ImageMapping layout");
static_assert(offsetof(ImageMapping, pixels) == ImageMapping::kHeaderBytes, "ImageMapping layout");
static_assert(sizeof(ImageMapping::pixels) == 141557760, "ImageMapping layout");
static_assert(sizeof(ImageMapping) == 141558048, "ImageMapping layout");

static_assert(offsetof(LutMapping, openRequest) == 0, "LutMapping layout");
static_assert(offsetof(LutMapping, pluginId) == 4, "LutMapping layout");
static_assert(offsetof(LutMapping, lutReady) == 8, "LutMapping layout");
static_assert(offsetof(LutMapping, lutSize) == 12, "LutMapping layout");
static_assert(offsetof(LutMapping, inputMin) == 16, "LutMapping layout");
static_assert(offsetof(LutMapping, inputMax) == 20, "LutMapping layout");
static_assert(offsetof(LutMapping, title) == 24, "LutMapping layout");
static_assert(offsetof(LutMapping, redPlane) == 280, "LutMapping layout");
static_assert(offsetof(LutMapping, redPlane) == LutMapping::kHeaderBytes, "LutMapping layout");
static_assert(offsetof(LutMapping, greenPlane) == 1048856, "LutMapping layout");
static_assert(offsetof(LutMapping, bluePlane) == 2097432, "LutMapping layout");
static_assert(sizeof(LutMapping) == 3146008, "LutMapping layout");
