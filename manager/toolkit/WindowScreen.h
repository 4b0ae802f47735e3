#pragma once

#include <nanogui/screen.h>

namespace nanogui::toolkit {

// The screen whose direct child is the widget's window; null when the widget has no window or
// the window is not on a screen.
nanogui::Screen* windowScreen(const nanogui::Widget* widget);

}  // namespace nanogui::toolkit
