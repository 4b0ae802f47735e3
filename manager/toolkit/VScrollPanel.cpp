/*
 * Scrolls one child vertically inside a clipped panel. performLayout and draw both place the child
 * from mScroll, while scrollEvent and scrollToCurrent only change mScroll. The wheel path also
 * sets mUpdateLayout so that the next draw lays the child out again. mChildPreferredHeight is
 * cached in both layout and draw, and it decides whether the child overflows, whether the wheel is
 * taken and whether the bar is drawn. Each draw first resets the panel's height from the
 * operating-system window.
 */
#include "manager/toolkit/VScrollPanel.h"

#include "manager/toolkit/CurrentMark.h"
#include "manager/toolkit/ScrollArithmetic.h"
#include "manager/toolkit/WindowScreen.h"

#include <nanogui/opengl.h>

#include <stdexcept>

namespace nanogui::toolkit {

namespace {

// A cell is never current when it has no children or when its first child is not a CurrentMark.
bool isCurrentCell(const nanogui::Widget* cell) {
    if (cell->childCount() < 1)
        return false;
    const auto* mark = dynamic_cast<const CurrentMark*>(cell->childAt(0));
    return mark && mark->isCurrent();
}

}  // namespace

bool VScrollPanel::scrollToCurrent() {
    if (mChildren.empty())
        return false;
    const nanogui::Widget* grid = mChildren[0];
    const int count = grid->childCount();
    for (int i = 0; i < count; ++i) {
        if (!isCurrentCell(grid->childAt(i)))
            continue;
        // Only the first current cell counts: when toShowCell has no position for it, later cells
        // are not tried.
        const std::optional<float> s = scroll::toShowCell(i, count);
        if (!s)
            return false;
        mScroll = *s;
        return true;
    }
    return false;
}

void VScrollPanel::performLayout(NVGcontext* ctx) {
    nanogui::Widget::performLayout(ctx);
    if (mChildren.empty())
        return;
    // The check runs after the base layout, so the children are already laid out when it throws.
    if (mChildren.size() > 1)
        throw std::runtime_error("VScrollPanel should have one child.");
    nanogui::Widget* child = mChildren[0];
    mChildPreferredHeight = child->preferredSize(ctx).y();
    // When the child overflows, it keeps its full preferred height and loses the gutter's width,
    // which leaves room for the bar.
    if (mChildPreferredHeight > mSize.y()) {
        child->setPosition(Vector2i(0, scroll::childTop(mSize.y(), mChildPreferredHeight, mScroll)));
        child->setSize(Vector2i(mSize.x() - scroll::gutter, mChildPreferredHeight));
    } else {
        child->setPosition(Vector2i::Zero());
        child->setSize(mSize);
        // Resetting mScroll means a position left over from a taller child does not carry over.
        mScroll = 0;
    }
    child->performLayout(ctx);
}

Vector2i VScrollPanel::preferredSize(NVGcontext* ctx) const {
    if (mChildren.empty())
        return Vector2i::Zero();
    return mChildren[0]->preferredSize(ctx) + Vector2i(scroll::gutter, 0);
}

bool VScrollPanel::scrollEvent(const Vector2i& p, const Vector2f& rel) {
    // When nothing overflows, the wheel goes to the base handler; otherwise this handler always
    // consumes it.
    if (mChildren.empty() || mChildPreferredHeight <= mSize.y())
        return nanogui::Widget::scrollEvent(p, rel);
    mScroll = scroll::afterWheel(mScroll, mSize.y(), mChildPreferredHeight, rel.y());
    mUpdateLayout = true;
    return true;
}

void VScrollPanel::draw(NVGcontext* ctx) {
    if (mChildren.empty())
        return;
    followScreenHeight();

    nanogui::Widget* child = mChildren[0];
    // The position uses the height cached by the previous layout or draw, and the fresh value read
    // next only takes effect from the following frame.
    child->setPosition(Vector2i(0, scroll::childTop(mSize.y(), mChildPreferredHeight, mScroll)));
    mChildPreferredHeight = child->preferredSize(ctx).y();
    if (mUpdateLayout) {
        mUpdateLayout = false;
        child->performLayout(ctx);
    }

    nvgSave(ctx);
    nvgTranslate(ctx, mPos.x(), mPos.y());
    // Translating to the panel and intersecting its rectangle keeps the overflowing child from
    // drawing outside the panel.
    nvgIntersectScissor(ctx, 0, 0, mSize.x(), mSize.y());
    if (child->visible())
        child->draw(ctx);
    nvgRestore(ctx);

    if (mChildPreferredHeight > mSize.y())
        drawScrollBar(ctx);
}

// The panel takes the operating-system window's height less a ninth, leaving room for the toolbar.
void VScrollPanel::followScreenHeight() {
    // When no screen or size is found, the height is left as it is.
    if (const std::optional<Vector2i> size = osWindowSize(windowScreen(this)))
        setHeight(scroll::heightInWindow(size->y()));
}

void VScrollPanel::drawScrollBar(NVGcontext* ctx) {
    const float h = static_cast<float>(mSize.y());
    const float thumb = scroll::drawnThumbHeight(mSize.y(), mChildPreferredHeight);
    const float trackX = mPos.x() + mSize.x() - scroll::gutter + 6.0f;
    const float trackY = mPos.y() + 4.0f;
    const float trackWidth = 8.0f, trackHeight = h - 8.0f;

    nvgBeginPath(ctx);
    nvgRoundedRect(ctx, trackX, trackY, trackWidth, trackHeight, 3.0f);
    nvgFillPaint(ctx, nvgBoxGradient(ctx, trackX + 1, trackY + 1, trackWidth, trackHeight, 3, 4,
                                     Color(0, 32), Color(0, 92)));
    nvgFill(ctx);

    // With mScroll at 0 the thumb sits at the track's top, and at 1 it sits at the bottom: a
    // 400-pixel panel gives a 392-pixel track, and a 100-pixel thumb at 0.5 starts 146 pixels
    // below trackY.
    const float thumbY = trackY + (trackHeight - thumb) * mScroll;
    nvgBeginPath(ctx);
    nvgRoundedRect(ctx, trackX + 1, thumbY + 1, trackWidth - 2, thumb - 2, 2.0f);
    nvgFillPaint(ctx, nvgBoxGradient(ctx, trackX - 1, thumbY - 1, trackWidth, thumb, 3, 4,
                                     Color(220, 100), Color(128, 100)));
    nvgFill(ctx);
}

}  // namespace nanogui::toolkit
