#pragma once
// The arithmetic of the scroll panel. h is the panel's height, c its child's preferred height,
// s the scroll position in 0..1; everything in single precision.

#include <optional>

namespace nanogui::toolkit::scroll {

// Width kept free for the scroll bar at the panel's right.
constexpr int gutter = 20;

// The child's top, above the panel's top when scrolled: the integer part of −((c − h) × s);
// 0 for a child that fits.
int childTop(int h, int c, float s);

// The thumb as the wheel and the drag measure it: h × min(1, h / c).
float thumbHeight(int h, int c);

// The thumb as drawn, never less than 5 % of the panel: h × max(min(h / c, 1), 0.05).
float drawnThumbHeight(int h, int c);

// s after a wheel turn of relY (positive turns towards the top).
float afterWheel(float s, int h, int c, float relY);

// The panel's height in an operating-system window windowHeight high: the window less a ninth.
int heightInWindow(int windowHeight);

// The scroll position that shows cell `index` of a three-column grid of `count` cells; none for
// grids of fewer than 12 cells, which need no scrolling to find a cell.
std::optional<float> toShowCell(int index, int count);

}  // namespace nanogui::toolkit::scroll
