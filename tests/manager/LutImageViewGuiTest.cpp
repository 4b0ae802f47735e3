// The thumbnail cell in a grid on a real window: drawing, borders, clicks and activation.
#include "GuiFixture.h"

#include "manager/EntryMode.h"
#include "manager/GridTexture.h"
#include "manager/lutimageview.h"
#include "manager/toolkit/Button.h"
#include "manager/toolkit/MainLoop.h"
#include "manager/toolkit/VScrollPanel.h"
#include "manager/toolkit/Widget.h"

#include <nanogui/layout.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

using nanogui::LutImageView;
using nanogui::Vector2i;

// Only path and mode are set; every other field of the entry keeps its default.
EntryReference localEntry(const std::string& path, int mode) {
    EntryReference entry;
    entry.path = path;
    entry.mode = mode;
    return entry;
}
namespace toolkit = nanogui::toolkit;

TEST(ThumbnailScale, AThirdOfTheWindowLessFifteenPixels) {
    struct Case {
        int windowWidth, imageWidth, imageHeight;
        float scale;
        int width, height;
    };
    // thumbnailScale gives (windowWidth / 3 − 15) / imageWidth. For 1000 and 512 that is (333.3 −
    // 15) / 512 = 0.6217, so 318 × 179 after truncation. A 1200 window gives 385 / 512.
    const Case cases[] = {
        {1000, 512, 288, 0.6217448f, 318, 179},
        {1200, 512, 288, 0.7519531f, 385, 216},
        {1000, 511, 374, 0.6229615f, 318, 232},
    };
    for (const Case& c : cases) {
        const float scale = nanogui::thumbnailScale(c.windowWidth, c.imageWidth);
        EXPECT_FLOAT_EQ(scale, c.scale);
        EXPECT_EQ(static_cast<int>(c.imageWidth * scale), c.width);
        EXPECT_EQ(static_cast<int>(c.imageHeight * scale), c.height);
    }
}

// The clock of the double-click measure, moved by hand.
class ManualClock {
public:
    ManualClock() {
        // Views read the time through this static hook while the object lives, so the gap between
        // two releases in a test is exactly the sum passed to advance.
        LutImageView::setClock([this] { return now; });
        // Far from any release an earlier test of this process may have made.
        advance(100000);
    }
    // Clears the hook so that no view calls into this object after it is gone.
    ~ManualClock() { LutImageView::setClock(nullptr); }
    void advance(int milliseconds) { now += std::chrono::milliseconds(milliseconds); }

private:
    // Starts from the system clock's current time; only advance moves it after that.
    std::chrono::system_clock::time_point now = std::chrono::system_clock::now();
};

constexpr int thumbWidth = 512, thumbHeight = 288;

// A 512 × 288 RGB float texture stored bottom row first: red in its upper half, blue below.
unsigned makeThumbnailTexture() {
    std::vector<float> pixels(static_cast<std::size_t>(thumbWidth) * thumbHeight * 3, 0.0f);
    // Row 0 is the texture's bottom row, so rows 144 and above become the top half when drawn
    // upright. Channel 0 makes those rows red, and channel 2 makes the rows below blue.
    for (int row = 0; row < thumbHeight; ++row)
        for (int x = 0; x < thumbWidth; ++x)
            pixels[(static_cast<std::size_t>(row) * thumbWidth + x) * 3 +
                   (row >= thumbHeight / 2 ? 0 : 2)] = 1.0f;
    return makeTexture(thumbWidth, thumbHeight, GL_RGB, GL_FLOAT, pixels.data());
}

struct Cell {
    EntryMode mode;
    bool selected;
};

// A LUT Manager-like window: a toolbar, then a scroll panel over a three-column grid of cells,
// each a view over a thumbnail texture. Records what the views' callbacks report.
class LutGrid : public GuiTest {
protected:
    // The toolbar is the window's first child, so the scroll panel that addPage adds is child 1,
    // the index that the tests pass to removeChild and childAt.
    void build(int width, int height, const std::vector<Cell>& cells) {
        screen = makeScreen(width, height);
        window = fillingWindow(screen);
        window->setLayout(new nanogui::BoxLayout(nanogui::Orientation::Vertical,
                                                 nanogui::Alignment::Minimum, 5, 5));
        auto* toolbar = new toolkit::Widget(window);
        toolbar->setLayout(new nanogui::BoxLayout(nanogui::Orientation::Horizontal,
                                                  nanogui::Alignment::Middle, 10, 10));
        new toolkit::Button(toolbar, "up");
        addPage(cells);
    }

    void addPage(const std::vector<Cell>& cells) {
        auto* panel = new toolkit::VScrollPanel(window);
        auto* grid = new toolkit::Widget(panel);
        grid->setLayout(new nanogui::GridLayout(nanogui::Orientation::Horizontal, 3,
                                                nanogui::Alignment::Middle, 3, 3));
        // Only the test's own lists are cleared. The old panel stays in the window until a test
        // removes it, and its views' textures go with it then.
        views.clear();
        textures.clear();
        for (std::size_t i = 0; i < cells.size(); ++i) {
            auto* cell = new toolkit::Widget(grid);
            cell->setLayout(new nanogui::BoxLayout(nanogui::Orientation::Vertical,
                                                   nanogui::Alignment::Fill, 0, 0));
            const std::string path = "/luts/cell" + std::to_string(i);
            textures.push_back(makeThumbnailTexture());
            auto* view = new LutImageView(cell, textures.back(), localEntry(path, cells[i].mode),
                                          cells[i].selected);
            // The selection callback gets the chosen path, empty on a deselect; the activation
            // callback records the cell index captured for this view.
            view->setCallbackFilePath([this](std::string chosen) { selections.push_back(chosen); });
            view->setCallback([this, i] { activations.push_back(static_cast<int>(i)); });
            views.push_back(view);
        }
        screen->performLayout();
        toolkit::drawall();
        toolkit::drawall();
    }

    Vector2i centreOf(int view) const {
        return views[view]->absolutePosition() + views[view]->size() / 2;
    }
    // Index of the picked view, −1 when none.
    int picked() const {
        for (std::size_t i = 0; i < views.size(); ++i)
            if (nanogui::pickedLut == views[i])
                return static_cast<int>(i);
        // −2 marks a pick that belongs to no view of this page, such as a view left over from an
        // earlier page.
        return nanogui::pickedLut ? -2 : -1;
    }

    toolkit::Screen* screen = nullptr;
    toolkit::Window* window = nullptr;
    std::vector<LutImageView*> views;
    std::vector<unsigned> textures;
    std::vector<std::string> selections;
    std::vector<int> activations;
};

// The thresholds leave room for blending and border shading, so only clearly coloured pixels
// count.
bool isWhite(const Rgba& p) {
    return p.r > 240 && p.g > 240 && p.b > 240;
}
bool isRed(const Rgba& p) {
    return p.r > 200 && p.g < 40 && p.b < 40;
}
bool isBlue(const Rgba& p) {
    return p.b > 200 && p.r < 40 && p.g < 40;
}
bool isDark(const Rgba& p) {
    return p.r < 60 && p.g < 60 && p.b < 60;
}

TEST_F(LutGrid, DrawsUprightThumbnailsWithTheSelectionBorder) {
    // View 1 is made selected, so it becomes pickedLut.
    build(1000, 700, {{EntryCube, false}, {Entry3dl, true}, {EntryFolder, false}, {Entry3dl, false}});
    ASSERT_EQ(picked(), 1);
    const Framebuffer fb = render(screen);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("view " + std::to_string(i));
        LutImageView* view = views[i];
        // A 1000-pixel window gives 318 × 179, as in the scale test.
        ASSERT_EQ(view->size(), Vector2i(318, 179));
        const Vector2i p = view->absolutePosition();
        const int midY = p.y() + 179 / 2 + 20;  // in the lower, blue half
        // Upright: the texture's last rows (red) at the top of the cell.
        EXPECT_TRUE(isRed(fb.at(p.x() + 159, p.y() + 40)));
        EXPECT_TRUE(isBlue(fb.at(p.x() + 159, p.y() + 140)));
        // The widget's own border darkens its outermost pixels.
        EXPECT_TRUE(isDark(fb.at(p.x(), midY)));
        EXPECT_TRUE(isDark(fb.at(p.x() + 317, midY)));
        if (i == 1) {
            // The picked cell: a white stroke five pixels wide centred two pixels in, its outer
            // pixel under the outline and its inner one half over the image.
            for (int inset = 1; inset <= 3; ++inset) {
                EXPECT_TRUE(isWhite(fb.at(p.x() + inset, midY))) << "inset " << inset;
                EXPECT_TRUE(isWhite(fb.at(p.x() + 317 - inset, midY))) << "inset " << inset;
                EXPECT_TRUE(isWhite(fb.at(p.x() + 159, p.y() + inset))) << "inset " << inset;
            }
            // Inset 4 is the stroke's inner half-pixel: white blended over blue leaves red near
            // its middle, between 100 and 160, with blue still full.
            const Rgba half = fb.at(p.x() + 4, midY);
            EXPECT_TRUE(half.r > 100 && half.r < 160 && half.b > 240) << half.r;
            EXPECT_TRUE(isBlue(fb.at(p.x() + 5, midY)));
            EXPECT_TRUE(isRed(fb.at(p.x() + 159, p.y() + 5)));
        } else {
            // Cells that are not picked have no stroke, so the image starts right inside the dark
            // outline.
            for (int inset = 1; inset <= 4; ++inset)
                EXPECT_TRUE(isBlue(fb.at(p.x() + inset, midY))) << "inset " << inset;
        }
    }
}

TEST_F(LutGrid, FollowsTheWindowWidth) {
    build(1000, 700, {{EntryCube, false}, {EntryCube, false}});
    // The new width reaches the views only after the events are polled and the screen is redrawn.
    glfwSetWindowSize(screen->glfwWindow(), 1200, 700);
    glfwPollEvents();
    toolkit::drawall();
    toolkit::drawall();
    // (1200 / 3 − 15) / 512 × 512 = 385 wide and 288 × 0.752 = 216 tall.
    EXPECT_EQ(views[0]->size(), Vector2i(385, 216));
    // The grid's columns widen with the views, which never overlap.
    EXPECT_GE(views[1]->absolutePosition().x() - views[0]->absolutePosition().x(), 385 + 3);
}

TEST_F(LutGrid, ReleasesSelectDeselectAndActivate) {
    ManualClock clock;
    build(1000, 700, {{EntryCube, false}, {Entry3dl, false}, {EntryFolder, false}, {EntryLink, false}});
    struct Step {
        const char* name;
        int advance, view;
        int pickedAfter;
        const char* selection;  // reported to the selection callback, or null
        int activated;          // view activated by the release, or −1
    };
    // A release on the picked cell deselects it and reports an empty path. A release on a cube or
    // 3dl cell activates it when more than 10 and less than 800 ms have passed since the previous
    // such release: 500, 300, 11 and 799 activate, while 900, 5, 10 and 800 do not. The last step
    // comes 300 ms after the 800 ms step, because the folder and link releases between them do not
    // count.
    const Step steps[] = {
        {"first click selects", 5000, 0, 0, "/luts/cell0", -1},
        {"second click within 800 ms deselects and activates", 500, 0, -1, "", 0},
        {"a click long after", 900, 1, 1, "/luts/cell1", -1},
        {"900 ms later on another cell", 900, 0, 0, "/luts/cell0", -1},
        {"300 ms later on another cell selects and activates it", 300, 1, 1, "/luts/cell1", 1},
        {"5 ms later: a repeated event, no activation", 5, 1, -1, "", -1},
        {"exactly 10 ms later", 10, 1, 1, "/luts/cell1", -1},
        {"11 ms later", 11, 1, -1, "", 1},
        {"799 ms later", 799, 0, 0, "/luts/cell0", 0},
        {"exactly 800 ms later", 800, 0, -1, "", -1},
        {"a folder opens at once and keeps the selection", 100, 2, -1, nullptr, 2},
        {"a link opens at once", 100, 3, -1, nullptr, 3},
        {"folders and links take no part in the timing", 100, 1, 1, "/luts/cell1", 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        selections.clear();
        activations.clear();
        // Advancing before the click makes each gap exact. The first step's 5000 ms, added to the
        // clock's own offset, lands far from any earlier release.
        clock.advance(s.advance);
        click(screen, centreOf(s.view));
        EXPECT_EQ(picked(), s.pickedAfter);
        EXPECT_EQ(selections, s.selection ? std::vector<std::string>{s.selection}
                                          : std::vector<std::string>{});
        EXPECT_EQ(activations, s.activated < 0 ? std::vector<int>{} : std::vector<int>{s.activated});
    }
}

TEST_F(LutGrid, IgnoresPressesOtherButtonsAndCellsWithoutAClickAction) {
    ManualClock clock;
    build(1000, 700, {{EntryCube, false}, {EntryFolder, false}});
    LutImageView* view = views[0];
    // A press, even of the left button, is never handled; only releases act.
    EXPECT_FALSE(view->mouseButtonEvent(Vector2i(5, 5), GLFW_MOUSE_BUTTON_1, true, 0));
    EXPECT_FALSE(view->mouseButtonEvent(Vector2i(5, 5), GLFW_MOUSE_BUTTON_2, false, 0));
    // A right click sent through the screen must not open the folder either.
    click(screen, centreOf(1), GLFW_MOUSE_BUTTON_2);
    // Without an activation callback the left release is not handled at all, so nothing is picked
    // or reported.
    view->setCallback(nullptr);
    EXPECT_FALSE(view->mouseButtonEvent(Vector2i(5, 5), GLFW_MOUSE_BUTTON_1, false, 0));
    EXPECT_EQ(picked(), -1);
    EXPECT_TRUE(selections.empty());
    EXPECT_TRUE(activations.empty());
}

TEST_F(LutGrid, ANewGridStartsWithItsOwnSelection) {
    build(1000, 700, {{EntryCube, false}, {EntryCube, true}});
    EXPECT_EQ(picked(), 1);
    EXPECT_TRUE(views[1]->isCurrent());
    EXPECT_FALSE(views[0]->isCurrent());

    // The next listing replaces the page; its first view is not selected.
    window->removeChild(1);
    addPage({{EntryCube, false}, {Entry3dl, false}});
    EXPECT_EQ(picked(), -1);

    window->removeChild(1);
    addPage({{EntryFolder, false}, {Entry3dl, true}, {EntryCube, true}});
    // Cells 1 and 2 are both made selected; the later one wins.
    EXPECT_EQ(picked(), 2);  // the last selected view made
    EXPECT_EQ(views[1]->getPath(), "/luts/cell1");
    EXPECT_EQ(views[1]->getMode(), Entry3dl);

    // A picked view that goes away takes the selection with it, and its texture.
    ASSERT_TRUE(glIsTexture(textures[2]));
    window->removeChild(1);
    EXPECT_EQ(nanogui::pickedLut, nullptr);
    for (unsigned texture : textures)
        EXPECT_FALSE(glIsTexture(texture));
}

TEST_F(LutGrid, ScrollsToTheCurrentCell) {
    std::vector<Cell> cells(30, Cell{EntryCube, false});
    cells[15].selected = true;
    // 30 cells in three columns make 10 rows, and cell 15 is the first cell of row 5. That is
    // halfway down, so scrolling to it sets the scroll to 0.5.
    build(1000, 700, cells);
    auto* panel = dynamic_cast<toolkit::VScrollPanel*>(window->childAt(1));
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->scrollToCurrent());
    EXPECT_FLOAT_EQ(panel->scroll(), 0.5f);
    toolkit::drawall();
    // Row 5 of 10 is now in view.
    const int top = views[15]->absolutePosition().y();
    EXPECT_GT(top, panel->absolutePosition().y());
    EXPECT_LT(top + views[15]->height(), panel->absolutePosition().y() + panel->height());
}

TEST_F(LutGrid, AScrolledGridDrawsOnlyInsideItsPanel) {
    build(1000, 700, std::vector<Cell>(30, Cell{EntryCube, false}));
    auto* panel = dynamic_cast<toolkit::VScrollPanel*>(window->childAt(1));
    ASSERT_NE(panel, nullptr);
    // Scrolled so that a row of cells lies partly above the panel, under the toolbar.
    const int panelTop = panel->absolutePosition().y();
    LutImageView* cut = nullptr;
    // The scroll rises in steps of 0.01 until some view starts more than 20 px above the panel's
    // top and ends more than 20 px below it, so the view is visibly cut.
    for (float s = 0.05f; s < 1.0f && !cut; s += 0.01f) {
        panel->setScroll(s);
        toolkit::drawall();
        for (LutImageView* view : views)
            if (view->absolutePosition().y() + 20 < panelTop && view->absolutePosition().y() + view->height() > panelTop + 20)
                cut = view;
    }
    ASSERT_NE(cut, nullptr);
    // The view is picked by hand so that its white stroke would show above the panel if clipping
    // failed.
    nanogui::pickedLut = cut;
    const Framebuffer fb = render(screen);
    const Vector2i p = cut->absolutePosition();
    // From the cut view's top, or row 0 if that lies off screen, down to the panel's top, neither
    // the stroke at inset 2 nor the image centre may appear.
    for (int y = std::max(p.y(), 0); y < panelTop; ++y)
        for (int x : {p.x() + 2, p.x() + 159}) {
            const Rgba above = fb.at(x, y);
            EXPECT_FALSE(isRed(above) || isBlue(above) || isWhite(above)) << x << ", " << y;
        }
    // Inside the panel the cell still shows, frame and all.
    EXPECT_TRUE(isWhite(fb.at(p.x() + 2, panelTop + 10)));
    EXPECT_TRUE(isBlue(fb.at(p.x() + 159, p.y() + 140)));
    // Cleared so that no later test sees a pick of a view that belongs to this test's window.
    nanogui::pickedLut = nullptr;
}

using LutImageViewAlone = GuiTest;

TEST_F(LutImageViewAlone, OutsideAWindowDrawsNothing) {
    auto* screen = makeScreen(400, 300);
    // The view's parent belongs to no window; the ref keeps that parent alive for the test and
    // frees it, with its view, at the end.
    nanogui::ref<toolkit::Widget> loose = new toolkit::Widget(nullptr);
    auto* view = new LutImageView(loose.get(), makeThumbnailTexture(), localEntry("/x.cube", EntryCube), false);
    // With no window the view neither draws nor takes a size, and its preferred size is zero as
    // well.
    view->draw(screen->nvgContext());
    EXPECT_EQ(view->size(), Vector2i(0, 0));
    EXPECT_EQ(view->preferredSize(nullptr), Vector2i(0, 0));
}

}  // namespace
