#include "manager/toolkit/WindowScreen.h"

#include <nanogui/window.h>

namespace nanogui::toolkit {

nanogui::Screen* windowScreen(const nanogui::Widget* widget) {
    while (widget && !dynamic_cast<const nanogui::Window*>(widget))
        widget = widget->parent();
    if (!widget)
        return nullptr;
    return dynamic_cast<nanogui::Screen*>(const_cast<nanogui::Widget*>(widget->parent()));
}

}  // namespace nanogui::toolkit
