#pragma once
// The LUT Manager window of one effect instance.

#include <cstdint>
#include <vector>

class LutGallery {
public:
    // Keeps a thumbnail of the current frame and makes the folder canvas of the same size. The
    // frame is width × height pixels of `channels` (3 or 4) components of 1, 2 or 4 bytes
    // (bytesPerPixel = channels × bytes per component), rows contiguous, and is only read during
    // the call. Throws std::invalid_argument for a frame it cannot read and std::bad_alloc when
    // the thumbnail does not fit; the previous thumbnail then stays.
    void updateImage(void* pixels, int width, int height, int channels, int bytesPerPixel);

    int getChannels() const { return channels; }
    int getBytesPerPixel() const { return bytesPerPixel; }
    int getThumbWidth() const { return thumbWidth; }
    int getThumbHeight() const { return thumbHeight; }
    // thumbWidth × thumbHeight pixels of `channels` components: 32-bit floats when the frame has 4
    // bytes per component, else 8-bit; rows in the frame's order. Null before the first frame.
    const void* getThumbPixels() const;
    // thumbWidth × thumbHeight pixels of RGBA 8-bit; null before the first frame.
    const std::uint8_t* getFolderIcon() const;

private:
    bool hasFloatThumbnail() const { return bytesPerPixel == 4 * channels; }

    int channels = 0;
    int bytesPerPixel = 0;
    int thumbWidth = 0;
    int thumbHeight = 0;
    // The thumbnail lives in one of the two, by the frame's component type.
    std::vector<float> thumbFloats;
    std::vector<std::uint8_t> thumbBytes;
    std::vector<std::uint8_t> folderIcon;
};
