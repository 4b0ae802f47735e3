/*
 * Draws a window that, on each frame, first takes the operating-system window's size from its root
 * screen. It then paints its body and an optional title bar, and finally its children through
 * drawChildren. Drags go to the plain widget handler rather than to nanogui::Window's.
 */
#include "manager/toolkit/Window.h"

#include "manager/toolkit/WindowScreen.h"

#include <nanogui/opengl.h>
#include <nanogui/screen.h>
#include <nanogui/theme.h>

namespace nanogui::toolkit {

void Window::draw(NVGcontext* ctx) {
    fillScreen();
    drawFrame(ctx);
    drawChildren(*this, ctx);
}

bool Window::mouseDragEvent(const Vector2i& p, const Vector2i& rel, int button, int modifiers) {
    // Calling nanogui::Widget directly skips nanogui::Window's own drag handler.
    return nanogui::Widget::mouseDragEvent(p, rel, button, modifiers);
}

void Window::fillScreen() {
    nanogui::Widget* root = this;
    // The root is taken to be the screen; if it is not one, the cast gives null, no size is found
    // and nothing is resized.
    while (root->parent())
        root = root->parent();
    const std::optional<Vector2i> found = osWindowSize(dynamic_cast<nanogui::Screen*>(root));
    if (!found)
        return;
    const Vector2i size = *found;
    setSize(size);
    // The first child is given the same full size, so it covers the whole window.
    if (childCount() > 0)
        childAt(0)->setSize(size);
}

void Window::drawFrame(NVGcontext* ctx) {
    const float x = mPos.x(), y = mPos.y(), w = mSize.x(), h = mSize.y();
    const float radius = mTheme->mWindowCornerRadius;

    nvgSave(ctx);
    nvgBeginPath(ctx);
    nvgRoundedRect(ctx, x, y, w, h, radius);
    // The body colour follows mMouseFocus, while the title colour further down follows mFocused.
    nvgFillColor(ctx, mMouseFocus ? mTheme->mWindowFillFocused : mTheme->mWindowFillUnfocused);
    nvgFill(ctx);

    if (!mTitle.empty()) {
        const float header = mTheme->mWindowHeaderHeight;
        nvgBeginPath(ctx);
        nvgRoundedRect(ctx, x, y, w, header, radius);
        nvgFillPaint(ctx, nvgLinearGradient(ctx, x, y, x, y + header,
                                            mTheme->mWindowHeaderGradientTop,
                                            mTheme->mWindowHeaderGradientBot));
        nvgFill(ctx);

        nvgStrokeWidth(ctx, 1.0f);
        nvgBeginPath(ctx);
        // The half-pixel offsets put each one-pixel separator on pixel centres, one near the
        // header's top and one at its bottom edge.
        nvgMoveTo(ctx, x + 0.5f, y + 1.5f);
        nvgLineTo(ctx, x + w - 0.5f, y + 1.5f);
        nvgStrokeColor(ctx, mTheme->mWindowHeaderSepTop);
        nvgStroke(ctx);
        nvgBeginPath(ctx);
        nvgMoveTo(ctx, x + 0.5f, y + header - 0.5f);
        nvgLineTo(ctx, x + w - 0.5f, y + header - 0.5f);
        nvgStrokeColor(ctx, mTheme->mWindowHeaderSepBot);
        nvgStroke(ctx);

        nvgFontSize(ctx, 18.0f);
        nvgFontFace(ctx, "sans-bold");
        nvgTextAlign(ctx, NVG_ALIGN_CENTER | NVG_ALIGN_MIDDLE);
        nvgFillColor(ctx, mFocused ? mTheme->mWindowTitleFocused : mTheme->mWindowTitleUnfocused);
        nvgText(ctx, x + w / 2, y + header / 2, mTitle.c_str(), nullptr);
    }
    nvgRestore(ctx);
}

}  // namespace nanogui::toolkit
