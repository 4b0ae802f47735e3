/*
 * Extends the stock button's mouse handling. Key events keep the Shift keys' state. A left press
 * releases the radio or popup buttons grouped with this one. A release over the button runs the
 * Shift callback or the normal one. The change callback runs only when the pushed state actually
 * changed.
 */
#include "manager/toolkit/Button.h"

#include "manager/toolkit/WidgetRules.h"

#include <nanogui/opengl.h>

namespace nanogui::toolkit {

namespace {

// Only a pushed button is unpushed, so its change callback never reports false twice.
void release(nanogui::Button* other) {
    if (!other->pushed())
        return;
    other->setPushed(false);
    if (other->changeCallback())
        other->changeCallback()(false);
}

}  // namespace

bool Button::keyboardEvent(int key, int, int action, int) {
    if (key != GLFW_KEY_LEFT_SHIFT && key != GLFW_KEY_RIGHT_SHIFT)
        return false;
    if (action == GLFW_PRESS)
        shiftPressed = true;
    else if (action == GLFW_RELEASE)
        shiftPressed = false;
    return true;
}

bool Button::mouseButtonEvent(const Vector2i& p, int button, bool down, int modifiers) {
    dispatchMouseButton(*this, p, button, down, modifiers);
    // A callback may destroy the button's window.
    ref<Button> self = this;
    if (button != GLFW_MOUSE_BUTTON_1 || !mEnabled)
        return false;

    const bool wasPushed = mPushed;
    if (down) {
        releaseGroupOnPress();
        mPushed = (mFlags & ToggleButton) ? !mPushed : true;
    } else if (mPushed) {
        if (contains(p))
            runPushAction();
        // A normal button unpushes on release even when the pointer has left it, without running
        // its action.
        if (mFlags & NormalButton)
            mPushed = false;
    }
    if (wasPushed != mPushed && mChangeCallback)
        mChangeCallback(mPushed);
    return true;
}

void Button::releaseGroupOnPress() {
    // A group set on the button takes precedence over its siblings: only the radio buttons of that
    // group are released.
    if ((mFlags & RadioButton) && !mButtonGroup.empty()) {
        for (nanogui::Button* other : mButtonGroup)
            if (other != this && (other->flags() & RadioButton))
                release(other);
        return;
    }
    if (!(mFlags & (RadioButton | PopupButton)) || !mParent)
        return;
    // Radio buttons without a group, and popup buttons, release their pushed siblings.
    const int kind = mFlags & (RadioButton | PopupButton);
    for (nanogui::Widget* sibling : mParent->children()) {
        auto* other = dynamic_cast<nanogui::Button*>(sibling);
        if (other && other != this && (other->flags() & kind))
            release(other);
    }
}

void Button::runPushAction() {
    if (shiftPressed && shiftCallback)
        shiftCallback();
    else if (mCallback)
        mCallback();
}

}  // namespace nanogui::toolkit
