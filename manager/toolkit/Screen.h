#pragma once
// The operating-system window. It has no key handler of its own (key events go to every widget)
// and follows the drawing and click rules of every container.

#include "manager/toolkit/WidgetRules.h"

#include <nanogui/screen.h>

namespace nanogui::toolkit {

class Screen : public WidgetRules<nanogui::Screen> {
public:
    using WidgetRules::WidgetRules;
    // Widgets that own OpenGL objects are released while the window's context still exists.
    ~Screen() override;

    EIGEN_MAKE_ALIGNED_OPERATOR_NEW
};

}  // namespace nanogui::toolkit
