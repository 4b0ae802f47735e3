#pragma once

#include <nanogui/screen.h>

#include <optional>

namespace nanogui::toolkit {

// The screen whose direct child is the widget's window; null when the widget has no window or
// the window is not on a screen.
nanogui::Screen* windowScreen(const nanogui::Widget* widget);

// The size of the screen's operating-system window, in screen coordinates; none without a window
// or once its display has failed (a window destroyed from outside has no size to read, and
// nothing may be drawn or laid out from one).
std::optional<Vector2i> osWindowSize(nanogui::Screen* screen);

}  // namespace nanogui::toolkit
