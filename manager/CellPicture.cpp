/*
 * Shrinks a frame thumbnail to half size and looks it up through a LUT to make a cell picture.
 * cellFrame averages 2×2 blocks with halve, keeping floats or bytes as the thumbnail has them.
 * lutPicture runs the frame's components through applyLutCPUTrilinear into floats and packs the
 * result as opaque RGBA bytes. takeLutPicture stores that picture and its size on a listing entry.
 */
#include "manager/CellPicture.h"

#include "lut/LutInterpolation.h"
#include "manager/EntryMode.h"
#include "manager/ListingEntries.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace {

// lround rounds halves away from zero, so 0.5 becomes 127.5 and then 128.
std::uint8_t toByte(float value) {
    // NaN goes to 0.
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// Each pixel the mean of the 2×2 block it stands for (an odd last row or column is taken
// twice), so that edges stay smooth rather than breaking into steps.
template <typename T>
void halve(const T* src, T* dst, int width, int height, int halfWidth, int halfHeight,
           int channels) {
    const std::size_t rowValues = static_cast<std::size_t>(width) * channels;
    for (int y = 0; y < halfHeight; ++y) {
        // The clamps matter only at size 1: a one-pixel-wide thumbnail has halfWidth 1 and reads
        // column 0 twice, while with width 5 halfWidth is 2 and column 4 is never read.
        const T* row0 = src + rowValues * std::min(2 * y, height - 1);
        const T* row1 = src + rowValues * std::min(2 * y + 1, height - 1);
        for (int x = 0; x < halfWidth; ++x) {
            const std::size_t x0 = static_cast<std::size_t>(std::min(2 * x, width - 1)) * channels;
            const std::size_t x1 = static_cast<std::size_t>(std::min(2 * x + 1, width - 1)) * channels;
            for (int c = 0; c < channels; ++c) {
                // Summed as float, so four bytes of 255 reach 1020 without wrapping.
                const float sum = float(row0[x0 + c]) + float(row0[x1 + c]) + float(row1[x0 + c]) +
                                  float(row1[x1 + c]);
                // Byte sums are rounded: 1, 2, 2 and 2 sum to 7, and 7/4 = 1.75 gives 2.
                if constexpr (std::is_floating_point_v<T>)
                    *dst++ = sum / 4.0f;
                else
                    *dst++ = static_cast<T>(std::lround(sum / 4.0f));
            }
        }
    }
}

}  // namespace

CellFrame cellFrame(const void* thumbnail, bool floats, int width, int height, int channels) {
    CellFrame frame;
    // Any other channel count, or a null thumbnail, leaves width 0, which lutPicture turns into an
    // empty picture.
    if (!thumbnail || width <= 0 || height <= 0 || (channels != 3 && channels != 4))
        return frame;
    // Integer halving turns 1 into 0, so the floor of 1 keeps a one-pixel side.
    frame.width = std::max(1, width / 2);
    frame.height = std::max(1, height / 2);
    frame.channels = channels;
    const std::size_t length = static_cast<std::size_t>(frame.width) * frame.height * channels;
    if (floats) {
        frame.floats.resize(length);
        halve(static_cast<const float*>(thumbnail), frame.floats.data(), width, height,
              frame.width, frame.height, channels);
    } else {
        frame.bytes.resize(length);
        halve(static_cast<const std::uint8_t*>(thumbnail), frame.bytes.data(), width, height,
              frame.width, frame.height, channels);
    }
    return frame;
}

std::vector<std::uint8_t> lutPicture(const CellFrame& frame, const Lut& lut) {
    const std::size_t pixels = static_cast<std::size_t>(frame.width) * frame.height;
    if (pixels == 0 || lut.getDimSize() < 1 || !lut.getData())
        return {};
    const float from = lut.getInputRange0(), to = lut.getInputRange1();
    // The range counts as used unless it is exactly 0 to 1.
    const bool useRange = !(from == 0.0f && to == 1.0f);
    const auto n = static_cast<unsigned char>(lut.getDimSize());
    const auto channels = static_cast<unsigned char>(frame.channels);
    std::vector<float> looked(pixels * channels, 0.0f);
    if (!frame.floats.empty())
        applyLutCPUTrilinear(frame.floats.data(), looked.data(), lut.getData(), from, to, useRange,
                             n, static_cast<int>(pixels), channels);
    else
        applyLutCPUTrilinear(frame.bytes.data(), looked.data(), lut.getData(), from, to, useRange,
                             n, static_cast<int>(pixels), channels);

    // Prefilled with 255 so alpha stays opaque; only the first three looked-up components are
    // copied, so a fourth channel's value is dropped.
    std::vector<std::uint8_t> picture(pixels * 4, 255);
    for (std::size_t i = 0; i < pixels; ++i)
        for (int c = 0; c < 3; ++c)
            picture[4 * i + c] = toByte(looked[channels * i + c]);
    return picture;
}

void takeLutPicture(ListingEntry& entry, const CellFrame& frame, const Lut& lut) {
    // An empty frame passes this check and still gives an empty picture, stored with width and
    // height 0.
    if (lut.getDimSize() < 1) {
        entry.mode = EntryFailed;
        return;
    }
    entry.picture = lutPicture(frame, lut);
    entry.pictureWidth = frame.width;
    entry.pictureHeight = frame.height;
}
