#pragma once
// A text box that can hide its text (the password box): with `mask` set it draws one "*" per byte
// of the text, while value() still answers the clear text.

#include <nanogui/textbox.h>

#include <string>

namespace nanogui::toolkit {

// One "*" for every byte of text (a two-byte UTF-8 character shows as "**").
std::string maskedText(const std::string& text);

class TextBox : public nanogui::TextBox {
public:
    TextBox(nanogui::Widget* parent, const std::string& value, bool mask);

    void draw(NVGcontext* ctx) override;

    bool isMasked() const { return mask; }
    // The text drawn by the last draw while masked.
    const std::string& getMaskedValue() const { return maskedValue; }

protected:
    const bool mask;
    std::string maskedValue;

public:
    EIGEN_MAKE_ALIGNED_OPERATOR_NEW
};

}  // namespace nanogui::toolkit
