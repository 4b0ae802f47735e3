#pragma once
// The event and drawing rules that every container of the LUT Manager follows, unlike the stock
// toolkit: key events reach every widget, a click never moves the keyboard focus, and earlier
// children are drawn over later ones.

#include <nanogui/widget.h>

namespace nanogui::toolkit {

// Passes the key event to every child, first to last, visible or not; answers false.
bool forwardKeyboardEvent(nanogui::Widget& widget, int key, int scancode, int action,
                          int modifiers);

// Tries the visible children under p (in the widget's parent's coordinates) from the last to the
// first; answers whether one of them took the event. Never requests the focus.
bool dispatchMouseButton(nanogui::Widget& widget, const Vector2i& p, int button, bool down,
                         int modifiers);

// Draws the visible children from the last to the first, each clipped to its rectangle.
void drawChildren(nanogui::Widget& widget, NVGcontext* ctx);

// Gives a toolkit class the three rules above.
template <class Base>
class WidgetRules : public Base {
public:
    using Base::Base;

    bool keyboardEvent(int key, int scancode, int action, int modifiers) override {
        return forwardKeyboardEvent(*this, key, scancode, action, modifiers);
    }
    bool mouseButtonEvent(const Vector2i& p, int button, bool down, int modifiers) override {
        return dispatchMouseButton(*this, p, button, down, modifiers);
    }
    void draw(NVGcontext* ctx) override { drawChildren(*this, ctx); }
};

}  // namespace nanogui::toolkit
