/*
 * Builds an online folder or link cell's picture. The PNG's header is checked against kMaxIconSide
 * before the full decode, and a decoded icon goes onto a zeroed canvas of the thumbnail's size
 * through AddBorders. Otherwise the folder canvas is copied in, or the picture stays all zeros
 * when there is none.
 */
#include "manager/FolderPicture.h"

#include "manager/Thumbnail.h"

#include <lodepng.h>

#include <algorithm>

namespace {

// The icon decoded to RGBA 8-bit, top row first; empty when it cannot be.
std::vector<unsigned char> decodeIcon(const unsigned char* png, std::size_t size, unsigned& w,
                                      unsigned& h) {
    std::vector<unsigned char> image;
    if (!png || size == 0)
        return image;
    LodePNGState state;
    lodepng_state_init(&state);
    // Only the header is read here, so a PNG claiming a huge picture is turned away before decode
    // allocates w × h × 4 bytes.
    const unsigned inspected = lodepng_inspect(&w, &h, &state, png, size);
    lodepng_state_cleanup(&state);
    if (inspected != 0 || w == 0 || h == 0 || w > kMaxIconSide || h > kMaxIconSide)
        return image;
    if (lodepng::decode(image, w, h, png, size) != 0)
        image.clear();
    return image;
}

}  // namespace

std::vector<std::uint8_t> folderPicture(const unsigned char* png, std::size_t size, int width,
                                        int height, const std::uint8_t* folderCanvas) {
    // Negative sides count as zero: width -5 gives an empty picture, while 100 × 80 gives 32000
    // bytes.
    const std::size_t bytes = static_cast<std::size_t>(std::max(width, 0)) *
                              static_cast<std::size_t>(std::max(height, 0)) * 4;
    std::vector<std::uint8_t> picture(bytes, 0);
    unsigned w = 0, h = 0;
    const std::vector<unsigned char> icon = decodeIcon(png, size, w, h);
    if (icon.empty()) {
        if (folderCanvas)
            std::copy(folderCanvas, folderCanvas + bytes, picture.begin());
        return picture;
    }
    // Decoded top row first: turned into the thumbnail's bottom-first order.
    AddBorders(icon.data(), picture.data(), static_cast<int>(w), static_cast<int>(h), width,
               height, true);
    return picture;
}
