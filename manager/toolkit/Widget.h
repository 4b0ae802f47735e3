#pragma once
// A plain container widget with a click action that widget classes may run themselves.

#include "manager/toolkit/WidgetRules.h"

#include <functional>

namespace nanogui::toolkit {

class Widget : public WidgetRules<nanogui::Widget> {
public:
    explicit Widget(nanogui::Widget* parent) : WidgetRules(parent) {}

    // The widget itself never runs it: a subclass that wants a click action calls it.
    void setCallback(const std::function<void()>& callback) { clickCallback = callback; }

protected:
    std::function<void()> clickCallback;

public:
    EIGEN_MAKE_ALIGNED_OPERATOR_NEW
};

}  // namespace nanogui::toolkit
