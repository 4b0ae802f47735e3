#pragma once
// A button that tracks the Shift keys and runs a callback of its own on Shift+click.

#include <nanogui/button.h>

#include <functional>

namespace nanogui::toolkit {

class Button : public nanogui::Button {
public:
    using nanogui::Button::Button;

    // Runs instead of the normal callback when the button is released with Shift held.
    void setShiftCallback(const std::function<void()>& callback) { shiftCallback = callback; }
    bool isShiftPressed() const { return shiftPressed; }

    // Left (340) or right (344) Shift: press sets, release clears, repeat keeps; answers true.
    // Any other key: false.
    bool keyboardEvent(int key, int scancode, int action, int modifiers) override;
    bool mouseButtonEvent(const Vector2i& p, int button, bool down, int modifiers) override;

protected:
    std::function<void()> shiftCallback;
    bool shiftPressed = false;

private:
    void releaseGroupOnPress();
    void runPushAction();

public:
    EIGEN_MAKE_ALIGNED_OPERATOR_NEW
};

}  // namespace nanogui::toolkit
