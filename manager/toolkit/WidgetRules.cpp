/*
 * Implements the three container rules as free functions that work on any nanogui widget. Event
 * dispatch walks a ref-holding copy of the children, while drawing walks the live list; both go
 * from the last child to the first.
 */
#include "manager/toolkit/WidgetRules.h"

#include <nanogui/opengl.h>

#include <vector>

namespace nanogui::toolkit {

namespace {

// Handlers may rebuild the tree they are called from: walk a copy of the child list and keep
// each child alive while it handles the event.
std::vector<ref<nanogui::Widget>> childrenOf(const nanogui::Widget& widget) {
    return {widget.children().begin(), widget.children().end()};
}

}  // namespace

bool forwardKeyboardEvent(nanogui::Widget& widget, int key, int scancode, int action,
                          int modifiers) {
    // Each child's answer is ignored, so a child that handles the key does not stop its siblings
    // from getting it.
    for (ref<nanogui::Widget>& child : childrenOf(widget))
        child->keyboardEvent(key, scancode, action, modifiers);
    return false;
}

bool dispatchMouseButton(nanogui::Widget& widget, const Vector2i& p, int button, bool down,
                         int modifiers) {
    // p is in the parent's coordinates and children are placed in this widget's: a widget at (10,
    // 20) turns a click at (15, 30) into (5, 10).
    const Vector2i local = p - widget.position();
    std::vector<ref<nanogui::Widget>> children = childrenOf(widget);
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        nanogui::Widget* child = it->get();
        if (child->visible() && child->contains(local) &&
            child->mouseButtonEvent(local, button, down, modifiers))
            return true;
    }
    return false;
}

void drawChildren(nanogui::Widget& widget, NVGcontext* ctx) {
    const std::vector<nanogui::Widget*>& children = widget.children();
    if (children.empty())
        return;
    nvgSave(ctx);
    nvgTranslate(ctx, widget.position().x(), widget.position().y());
    // Because the children are drawn last to first, the first child ends up on top; each scissor
    // intersects the one set by any enclosing container.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        nanogui::Widget* child = *it;
        if (!child->visible())
            continue;
        nvgSave(ctx);
        nvgIntersectScissor(ctx, child->position().x(), child->position().y(),
                            child->width(), child->height());
        child->draw(ctx);
        nvgRestore(ctx);
    }
    nvgRestore(ctx);
}

}  // namespace nanogui::toolkit
