/*
 * Converts a float TestImage into an 8-bit RGBA buffer and hands it to lodepng to encode and write
 * the file. Rows are flipped so the image's top row is written first.
 */
#include "tests/host/PngFile.h"

#include <lodepng.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace testhost {

bool writePng(const TestImage& image, const std::string& path, std::string* error)
{
    const int w = image.width(), h = image.height();
    std::vector<unsigned char> rgba(size_t(w) * size_t(h) * 4);
    const OfxRectI b = image.bounds();
    // Clamps to [0,1], scales by 255 and rounds to nearest: 0.5 gives 128, -0.2 gives 0, 1.3 gives
    // 255.
    auto byte = [](float v) { return static_cast<unsigned char>(std::lround(std::min(1.0f, std::max(0.0f, v)) * 255.0f)); };
    for (int row = 0; row < h; ++row) {
        // With bounds y1=0, y2=4, row 0 reads y=3 and row 3 reads y=0.
        const int y = b.y2 - 1 - row;
        for (int x = 0; x < w; ++x) {
            unsigned char* out = &rgba[(size_t(row) * size_t(w) + size_t(x)) * 4];
            switch (image.components()) {
            case Components::Alpha:
                // An alpha-only image becomes gray: its one channel fills red, green and blue,
                // then alpha is forced opaque.
                out[0] = out[1] = out[2] = out[3] = byte(image.get(b.x1 + x, y, 0));
                out[3] = 255;
                break;
            case Components::RGB:
            case Components::RGBA:
                for (int c = 0; c < 3; ++c)
                    out[c] = byte(image.get(b.x1 + x, y, c));
                out[3] = image.components() == Components::RGBA ? byte(image.get(b.x1 + x, y, 3)) : 255;
                break;
            }
        }
    }
    // A nonzero result is a lodepng error code, and *error gets its text only when a pointer was
    // given.
    const unsigned result = lodepng::encode(path, rgba, unsigned(w), unsigned(h));
    if (result && error)
        *error = lodepng_error_text(result);
    return result == 0;
}

}  // namespace testhost
