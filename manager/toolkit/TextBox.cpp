#include "manager/toolkit/TextBox.h"

#include <utility>

namespace nanogui::toolkit {

std::string maskedText(const std::string& text) {
    return std::string(text.size(), '*');
}

TextBox::TextBox(nanogui::Widget* parent, const std::string& value, bool mask)
    : nanogui::TextBox(parent, value), mask(mask) {}

void TextBox::draw(NVGcontext* ctx) {
    if (!mask) {
        nanogui::TextBox::draw(ctx);
        return;
    }
    // The stock drawing shows the committed value, or the edited copy with its glyph positions,
    // cursor and selection. Masked copies of both stand in for it during the draw: a mask keeps
    // the byte count, so cursor and selection indices stay valid, and the line height does not
    // depend on the glyphs.
    struct Restore {
        std::string& value;
        std::string& edited;
        std::string clearValue;
        std::string clearEdited;
        ~Restore() {
            value = std::move(clearValue);
            edited = std::move(clearEdited);
        }
    } restore{mValue, mValueTemp, mValue, mValueTemp};

    maskedValue = maskedText(mCommitted ? mValue : mValueTemp);
    mValue = maskedText(mValue);
    mValueTemp = maskedText(mValueTemp);
    nanogui::TextBox::draw(ctx);
}

}  // namespace nanogui::toolkit
