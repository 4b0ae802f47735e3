#pragma once
// The window that always fills its operating-system window: it takes the window's size (and gives
// it to its first child) on every draw, draws no drop shadow, cannot be dragged and claims no
// clicks for itself.

#include "manager/toolkit/WidgetRules.h"

#include <nanogui/window.h>

namespace nanogui::toolkit {

class Window : public WidgetRules<nanogui::Window> {
public:
    using WidgetRules::WidgetRules;

    void draw(NVGcontext* ctx) override;
    bool mouseDragEvent(const Vector2i& p, const Vector2i& rel, int button,
                        int modifiers) override;

    EIGEN_MAKE_ALIGNED_OPERATOR_NEW

private:
    void fillScreen();
    void drawFrame(NVGcontext* ctx);
};

}  // namespace nanogui::toolkit
