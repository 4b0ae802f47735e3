// The frame the LUT Manager shows through every LUT, reduced to a thumbnail, and the folder canvas.
#include "manager/LutGallery.h"

#include "manager/FolderIcon.h"
#include "manager/Thumbnail.h"

#include <climits>
#include <new>
#include <stdexcept>

namespace {

// Bytes per component of a frame the host can hand over: 1, 2 or 4.
int bytesPerComponent(int channels, int bytesPerPixel) {
    if (channels != 3 && channels != 4)
        throw std::invalid_argument("frame with other than 3 or 4 components");
    for (int bytes : {1, 2, 4})
        if (bytesPerPixel == channels * bytes)
            return bytes;
    throw std::invalid_argument("frame with other than 1, 2 or 4 bytes per component");
}

// Element count of a thumbWidth × thumbHeight buffer of `perPixel` elements of `elementBytes`;
// the byte count must fit a 32-bit signed int.
std::size_t bufferLength(ThumbnailSize size, int perPixel, int elementBytes) {
    const long long elements = static_cast<long long>(size.width) * size.height * perPixel;
    if (elements * elementBytes > INT_MAX)
        throw std::bad_alloc();
    return static_cast<std::size_t>(elements);
}

}  // namespace

void LutGallery::updateImage(void* pixels, int width, int height, int channels,
                             int bytesPerPixel) {
    const int componentBytes = bytesPerComponent(channels, bytesPerPixel);
    if (!pixels)
        throw std::invalid_argument("frame without pixels");
    const ThumbnailSize size = thumbnailSize(width, height);

    // Everything is made first, so that a failure leaves the previous thumbnail in place.
    std::vector<float> floats;
    std::vector<std::uint8_t> bytes;
    if (componentBytes == 4) {
        floats.resize(bufferLength(size, channels, sizeof(float)));
        resizeImage(static_cast<const float*>(pixels), floats.data(), width, height, size.width,
                    size.height, channels);
    } else {
        bytes.resize(bufferLength(size, channels, 1));
        if (componentBytes == 2)
            resizeImage(static_cast<const std::uint16_t*>(pixels), bytes.data(), width, height,
                        size.width, size.height, channels);
        else
            resizeImage(static_cast<const unsigned char*>(pixels), bytes.data(), width, height,
                        size.width, size.height, channels);
    }
    std::vector<std::uint8_t> canvas(bufferLength(size, 4, 1));
    AddBorders(folder(), canvas.data(), folderIconSize, folderIconSize, size.width, size.height,
               false);

    this->channels = channels;
    this->bytesPerPixel = bytesPerPixel;
    thumbWidth = size.width;
    thumbHeight = size.height;
    thumbFloats = std::move(floats);
    thumbBytes = std::move(bytes);
    folderIcon = std::move(canvas);
}

const void* LutGallery::getThumbPixels() const {
    if (hasFloatThumbnail())
        return thumbFloats.empty() ? nullptr : thumbFloats.data();
    return thumbBytes.empty() ? nullptr : thumbBytes.data();
}

const std::uint8_t* LutGallery::getFolderIcon() const {
    return folderIcon.empty() ? nullptr : folderIcon.data();
}
