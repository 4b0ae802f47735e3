#pragma once
// The scroll panel of the LUT Manager's grid: a 20-pixel scroll-bar gutter, a height that follows
// the operating-system window, a thumb never smaller than 5 % of the panel, and a way to bring the
// listing's current cell into view.

#include "manager/toolkit/WidgetRules.h"

#include <nanogui/vscrollpanel.h>

namespace nanogui::toolkit {

class VScrollPanel : public WidgetRules<nanogui::VScrollPanel> {
public:
    using WidgetRules::WidgetRules;

    // Scrolls the three-column grid (the panel's child) so that its first cell whose child 0 is
    // marked current (CurrentMark) shows. Answers false, leaving the position, when there is no
    // such cell or the grid holds fewer than 12 cells. The next draw places the grid.
    bool scrollToCurrent();

    void performLayout(NVGcontext* ctx) override;
    Vector2i preferredSize(NVGcontext* ctx) const override;
    bool scrollEvent(const Vector2i& p, const Vector2f& rel) override;
    void draw(NVGcontext* ctx) override;

    EIGEN_MAKE_ALIGNED_OPERATOR_NEW

private:
    void followScreenHeight();
    void drawScrollBar(NVGcontext* ctx);
};

}  // namespace nanogui::toolkit
