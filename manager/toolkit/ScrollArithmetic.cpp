/*
 * Holds the single-precision formulas the scroll panel uses to place its child, size its thumb,
 * step its position for a wheel turn and pick the position that shows a grid cell.
 */
#include "manager/toolkit/ScrollArithmetic.h"

#include <algorithm>

namespace nanogui::toolkit::scroll {

namespace {

float clamp01(float v) {
    return std::min(1.0f, std::max(0.0f, v));
}

}  // namespace

int childTop(int h, int c, float s) {
    if (c <= h)
        return 0;
    return static_cast<int>(-(static_cast<float>(c - h) * s));
}

float thumbHeight(int h, int c) {
    const float hf = static_cast<float>(h);
    return hf * std::min(1.0f, hf / static_cast<float>(c));
}

float drawnThumbHeight(int h, int c) {
    const float hf = static_cast<float>(h);
    return hf * std::max(std::min(hf / static_cast<float>(c), 1.0f), 0.05f);
}

float afterWheel(float s, int h, int c, float relY) {
    const float hf = static_cast<float>(h), cf = static_cast<float>(c);
    // For h 400 and c 1600 the thumb is 100, so relY 1 gives −20 / 4 / 292 ≈ −0.017 towards the
    // top, and the result is clamped to 0..1.
    const float step = (hf / -20.0f) * relY / (cf / hf) / (hf - 8.0f - thumbHeight(h, c));
    return clamp01(s + step);
}

int heightInWindow(int windowHeight) {
    return windowHeight - windowHeight / 9;
}

std::optional<float> toShowCell(int index, int count) {
    if (count < 12)
        return std::nullopt;
    const float row = static_cast<float>(index / 3);
    const float rows = static_cast<float>(count / 3);
    return clamp01((row - 1.5f) / (rows - 3.0f));
}

}  // namespace nanogui::toolkit::scroll
