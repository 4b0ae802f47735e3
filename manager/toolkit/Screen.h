#pragma once
// The operating-system window. It has no key handler of its own (key events go to every widget)
// and follows the drawing and click rules of every container.

#include "manager/toolkit/WidgetRules.h"

#include <nanogui/screen.h>

#include <functional>

namespace nanogui::toolkit {

class Screen : public WidgetRules<nanogui::Screen> {
public:
    using WidgetRules::WidgetRules;
    // Widgets that own OpenGL objects are released while the window's context still exists.
    ~Screen() override;

    // Work done at the start of every drawing of the screen, before its widgets are drawn (it
    // may replace them); empty: none.
    void setDrawingTask(std::function<void()> task) { drawingTask = std::move(task); }
    void drawContents() override;
    // Widgets under the pointer are about to go: a press on one of them is forgotten, so that its
    // release goes nowhere.
    void forgetPress();

private:
    std::function<void()> drawingTask;

public:
    EIGEN_MAKE_ALIGNED_OPERATOR_NEW
};

}  // namespace nanogui::toolkit
