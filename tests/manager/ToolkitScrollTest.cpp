// The scroll panel's arithmetic, layout and scrollToCurrent, without a display.
#include "manager/toolkit/CurrentMark.h"
#include "manager/toolkit/ScrollArithmetic.h"
#include "manager/toolkit/VScrollPanel.h"
#include "manager/toolkit/Widget.h"

#include <nanogui/layout.h>

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

namespace {

using nanogui::ref;
using nanogui::Vector2f;
using nanogui::Vector2i;
namespace toolkit = nanogui::toolkit;
namespace scroll = toolkit::scroll;

// The expected positions follow the case comments' rule. The cell's row is index / 3 and the grid
// has count / 3 rows rounded up. The row less 1.5 is divided by the row count less 3, so 15 of 30
// gives (5 − 1.5) / (10 − 3) = 0.5. Results below 0 or above 1 are clamped. The 11-cell cases
// expect no position at all.
TEST(ScrollArithmetic, ScrollPositionThatShowsACell) {
    struct Case {
        int index, count;
        std::optional<float> s;
    };
    const Case cases[] = {
        {0, 11, std::nullopt}, {5, 11, std::nullopt}, {10, 11, std::nullopt},
        {0, 12, 0.0f},  // (0 − 1.5) / (4 − 3), clamped
        {11, 12, 1.0f}, // (3 − 1.5) / 1, clamped
        {4, 12, 0.0f},  {7, 12, 0.5f}, {15, 30, 0.5f},  // (5 − 1.5) / (10 − 3)
        {0, 30, 0.0f},  {29, 30, 1.0f}, {9, 30, 1.5f / 7.0f},
    };
    // The presence check is an ASSERT, so a missing value stops the test before *s or *c.s is
    // read. EXPECT_FLOAT_EQ then allows for rounding in values such as 1.5f / 7.
    for (const Case& c : cases) {
        const std::optional<float> s = scroll::toShowCell(c.index, c.count);
        ASSERT_EQ(s.has_value(), c.s.has_value()) << c.index << " of " << c.count;
        if (s) {
            EXPECT_FLOAT_EQ(*s, *c.s) << c.index << " of " << c.count;
        }
    }
}

TEST(ScrollArithmetic, ChildPlacementThumbAndPanelHeight) {
    // The child's top is −(child − panel) × scroll, so a 500-high child in a 200-high panel gives
    // −150 at 0.5 and −300 at 1.
    EXPECT_EQ(scroll::childTop(200, 500, 0.5f), -150);
    EXPECT_EQ(scroll::childTop(200, 500, 0.0f), 0);
    EXPECT_EQ(scroll::childTop(200, 500, 1.0f), -300);
    // (1000 − 623) × 0.3333 = 125.65, which becomes −125.
    EXPECT_EQ(scroll::childTop(623, 1000, 0.3333f), -125);  // truncated, not rounded
    EXPECT_EQ(scroll::childTop(600, 500, 0.5f), 0);         // a child that fits stays on top

    // The expected thumbs fit panel × panel / child, capped at the panel: 100 × 100 / 10000 = 1,
    // and 100 × 100 / 50 = 200 is cut to 100.
    EXPECT_FLOAT_EQ(scroll::thumbHeight(100, 10000), 1.0f);
    EXPECT_FLOAT_EQ(scroll::thumbHeight(100, 50), 100.0f);
    EXPECT_FLOAT_EQ(scroll::drawnThumbHeight(100, 10000), 5.0f);  // never below 5 %
    // 100 × 100 / 200 = 50 lies above the 5 % floor, so the drawn thumb equals the computed one.
    EXPECT_FLOAT_EQ(scroll::drawnThumbHeight(100, 200), 50.0f);
    EXPECT_FLOAT_EQ(scroll::drawnThumbHeight(100, 50), 100.0f);

    EXPECT_EQ(scroll::heightInWindow(700), 623);
    EXPECT_EQ(scroll::heightInWindow(1024), 911);
    EXPECT_EQ(scroll::heightInWindow(8), 8);
}

TEST(ScrollArithmetic, WheelSteps) {
    struct Case {
        float s;
        int h, c;
        float relY, after;
    };
    // h 200, c 800: thumb 50; one notch moves (200 / 20) / 4 / 142 of the way.
    const float step = 10.0f / 4.0f / 142.0f;
    // A positive relY lowers the scroll and a negative one raises it, one step per notch. At 0 and
    // 1 the result stays clamped instead of leaving the range.
    const Case cases[] = {
        {0.5f, 200, 800, 1.0f, 0.5f - step}, {0.5f, 200, 800, -1.0f, 0.5f + step},
        {0.5f, 200, 800, -3.0f, 0.5f + 3 * step}, {0.0f, 200, 800, 1.0f, 0.0f},
        {1.0f, 200, 800, -1.0f, 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(scroll::afterWheel(c.s, c.h, c.c, c.relY), c.after) << c.s << " " << c.relY;
}

// A grid cell's picture that may be the listing's current entry.
class MarkedView : public toolkit::Widget, public toolkit::CurrentMark {
public:
    // The current flag is fixed at construction and is what isCurrent reports to the scroll panel.
    MarkedView(nanogui::Widget* parent, bool current) : toolkit::Widget(parent), current(current) {}
    bool isCurrent() const override { return current; }

private:
    bool current;
};

// A scroll panel 300 × 200 over a three-column grid of 100 × 50 cells (margin and spacing 3).
struct GridPanel {
    // The members are built in declaration order, so root exists before panel and panel before
    // grid. The raw pointers are children held by their parents, and the ref on root keeps the
    // whole tree alive.
    ref<toolkit::Widget> root = new toolkit::Widget(nullptr);
    toolkit::VScrollPanel* panel = new toolkit::VScrollPanel(root.get());
    toolkit::Widget* grid = new toolkit::Widget(panel);

    GridPanel() {
        panel->setSize(Vector2i(300, 200));
        // Three columns with margin and spacing 3 produce the 533-high and 312-wide figures that
        // the layout test checks.
        grid->setLayout(new nanogui::GridLayout(nanogui::Orientation::Horizontal, 3,
                                                nanogui::Alignment::Middle, 3, 3));
    }
    // The picture is the cell's only child, which is the place scrollToCurrent inspects.
    nanogui::Widget* addCell(bool current) {
        auto* cell = new toolkit::Widget(grid);
        cell->setSize(Vector2i(100, 50));
        new MarkedView(cell, current);
        return cell;
    }
    // A currentIndex outside 0..count − 1, such as −1, marks no cell.
    void addCells(int count, int currentIndex) {
        for (int i = 0; i < count; ++i)
            addCell(i == currentIndex);
    }
};

TEST(ToolkitScrollPanel, LaysTheChildOutWithATwentyPixelGutter) {
    GridPanel tall;
    tall.addCells(30, -1);  // ten rows: 10 × 50 + 9 × 3 + 2 × 3 = 533 high
    tall.panel->setScroll(0.5f);
    tall.panel->performLayout(nullptr);
    EXPECT_EQ(tall.grid->position(), Vector2i(0, -166));  // −(533 − 200) × 0.5, truncated
    // The grid gets the panel's width less a 20-pixel gutter, 300 − 20 = 280, and its own full
    // height.
    EXPECT_EQ(tall.grid->size(), Vector2i(280, 533));
    EXPECT_FLOAT_EQ(tall.panel->scroll(), 0.5f);
    // The preferred width is the grid's 3 × 100 + 2 × 3 spacing + 2 × 3 margin = 312, plus the
    // gutter; the height is the grid's 533.
    EXPECT_EQ(tall.panel->preferredSize(nullptr), Vector2i(312 + 20, 533));

    GridPanel low;
    // One row is 50 + 2 × 3 = 56 high and fits in 200. The grid is therefore stretched over the
    // whole panel with no gutter, and the scroll resets to 0.
    low.addCells(3, -1);
    low.panel->setScroll(0.5f);
    low.panel->performLayout(nullptr);
    EXPECT_EQ(low.grid->position(), Vector2i(0, 0));
    EXPECT_EQ(low.grid->size(), Vector2i(300, 200));
    EXPECT_EQ(low.panel->scroll(), 0.0f);

    // Without a child the preferred size is zero; with two children the layout throws instead of
    // choosing one.
    ref<toolkit::VScrollPanel> empty = new toolkit::VScrollPanel(nullptr);
    EXPECT_EQ(empty->preferredSize(nullptr), Vector2i(0, 0));
    new toolkit::Widget(empty.get());
    new toolkit::Widget(empty.get());
    EXPECT_THROW(empty->performLayout(nullptr), std::runtime_error);
}

TEST(ToolkitScrollPanel, WheelScrollsOnlyAChildTallerThanThePanel) {
    GridPanel tall;
    tall.addCells(30, -1);
    tall.panel->setScroll(0.5f);
    tall.panel->performLayout(nullptr);
    // The event reports itself handled and moves the scroll by afterWheel, using the laid-out
    // height 533.
    EXPECT_TRUE(tall.panel->scrollEvent(Vector2i(10, 10), Vector2f(0, -1)));
    EXPECT_FLOAT_EQ(tall.panel->scroll(), scroll::afterWheel(0.5f, 200, 533, -1.0f));
    EXPECT_GT(tall.panel->scroll(), 0.5f);

    GridPanel low;
    low.addCells(3, -1);
    low.panel->performLayout(nullptr);
    // A child that fits leaves the event unhandled and the scroll where it was.
    EXPECT_FALSE(low.panel->scrollEvent(Vector2i(10, 10), Vector2f(0, -1)));
    EXPECT_EQ(low.panel->scroll(), 0.0f);
}

// No layout pass runs before scrollToCurrent. The expected scrolls are the toShowCell values for
// the same counts. When it returns false the starting 0.7 is kept, even for 11 cells with a
// current one.
TEST(ToolkitScrollPanel, ScrollToCurrent) {
    struct Case {
        const char* name;
        int count, currentIndex;
        bool found;
        float scroll;  // after, starting from 0.7
    };
    const Case cases[] = {
        {"11 cells, current in the middle", 11, 5, false, 0.7f},
        {"11 cells, current last", 11, 10, false, 0.7f},
        {"12 cells, current first", 12, 0, true, 0.0f},
        {"12 cells, current last", 12, 11, true, 1.0f},
        {"30 cells, current in the middle", 30, 15, true, 0.5f},
        {"30 cells, none current", 30, -1, false, 0.7f},
        {"no cells", 0, -1, false, 0.7f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridPanel panel;
        panel.addCells(c.count, c.currentIndex);
        panel.panel->setScroll(0.7f);
        EXPECT_EQ(panel.panel->scrollToCurrent(), c.found);
        EXPECT_FLOAT_EQ(panel.panel->scroll(), c.scroll);
    }
}

TEST(ToolkitScrollPanel, ScrollToCurrentTakesTheFirstMarkedPicture) {
    GridPanel panel;
    new toolkit::Widget(panel.grid);  // a cell without a picture
    // Cell 0 has no picture, cell 3's current picture is its second child, and cells 15 and 27 are
    // both current. The expected 0.5 is toShowCell(15, 30), so the first qualifying cell wins and
    // the skipped cells still count in the total.
    for (int i = 1; i < 30; ++i) {
        if (i == 3) {
            // A current widget that is not the cell's first child does not count.
            auto* cell = new toolkit::Widget(panel.grid);
            new toolkit::Widget(cell);
            new MarkedView(cell, true);
            continue;
        }
        panel.addCell(i == 15 || i == 27);
    }
    panel.panel->setScroll(0.0f);
    EXPECT_TRUE(panel.panel->scrollToCurrent());
    EXPECT_FLOAT_EQ(panel.panel->scroll(), 0.5f);

    ref<toolkit::VScrollPanel> childless = new toolkit::VScrollPanel(nullptr);
    EXPECT_FALSE(childless->scrollToCurrent());
}

}  // namespace
