/*
 * Finds a widget's screen through its window and reads that screen's operating-system window size,
 * refusing once the display has failed.
 */
#include "manager/toolkit/WindowScreen.h"

#include "platform/DisplayErrors.h"

#include <nanogui/opengl.h>
#include <nanogui/window.h>

namespace nanogui::toolkit {

nanogui::Screen* windowScreen(const nanogui::Widget* widget) {
    // The widget itself counts if it is a window; otherwise its nearest window ancestor is used.
    while (widget && !dynamic_cast<const nanogui::Window*>(widget))
        widget = widget->parent();
    if (!widget)
        return nullptr;
    return dynamic_cast<nanogui::Screen*>(const_cast<nanogui::Widget*>(widget->parent()));
}

std::optional<Vector2i> osWindowSize(nanogui::Screen* screen) {
    if (!screen || !screen->glfwWindow() || huemill::platform::displayFailed())
        return std::nullopt;
    int width = 0, height = 0;
    glfwGetWindowSize(screen->glfwWindow(), &width, &height);
    // The question itself finds a window gone: the answer is then no size.
    if (huemill::platform::displayFailed())
        return std::nullopt;
    return Vector2i(width, height);
}

}  // namespace nanogui::toolkit
