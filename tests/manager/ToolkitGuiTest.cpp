// The toolkit's main loop, drawing and event entry points with real windows.
#include "GuiFixture.h"

#include "manager/toolkit/Button.h"
#include "manager/toolkit/TextBox.h"
#include "manager/toolkit/VScrollPanel.h"
#include "manager/toolkit/Widget.h"
#include "manager/toolkit/Window.h"

#include <nanogui/layout.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace {

using nanogui::Vector2i;
namespace toolkit = nanogui::toolkit;

// A screen that counts its drawing passes and runs a hook in each.
class ProbeScreen : public toolkit::Screen {
public:
    using toolkit::Screen::Screen;
    // Runs once per drawing pass; the hook gets the pass count, starting at 1, so a test can act
    // on a chosen pass.
    void drawContents() override {
        ++passes;
        if (hook)
            hook(passes);
    }
    int passes = 0;
    // Empty by default, in which case a pass only counts.
    std::function<void(int)> hook;
};

using ToolkitLoop = GuiTest;

TEST_F(ToolkitLoop, EndsWhenTheWindowIsClosedAndKeepsTheScreen) {
    auto* screen = makeScreen<ProbeScreen>(300, 200);
    // The refresh thread is what wakes the loop: nothing else posts events here.
    screen->hook = [screen](int pass) {
        // Closing on pass 3 ends the loop after that pass; the screen object remains but is
        // hidden.
        if (pass == 3)
            glfwSetWindowShouldClose(screen->glfwWindow(), GLFW_TRUE);
    };
    toolkit::mainloop(20);
    EXPECT_EQ(screen->passes, 3);
    EXPECT_FALSE(screen->visible());
    // After the loop, both the active state and the draw flag are back to false.
    EXPECT_FALSE(toolkit::active());
    EXPECT_FALSE(toolkit::draw);
}

TEST_F(ToolkitLoop, EndsWithoutAVisibleScreen) {
    auto* screen = makeScreen<ProbeScreen>(300, 200);
    // With no visible screen, the loop returns at once without a single pass.
    screen->setVisible(false);
    toolkit::mainloop(20);
    EXPECT_EQ(screen->passes, 0);
    EXPECT_FALSE(toolkit::active());
}

TEST_F(ToolkitLoop, LeaveEndsItFromInside) {
    auto* screen = makeScreen<ProbeScreen>(300, 200);
    screen->hook = [](int pass) {
        // leave() ends the loop after the current pass but, unlike closing, keeps the screen
        // visible.
        if (pass == 2)
            toolkit::leave();
    };
    toolkit::mainloop(20);
    EXPECT_EQ(screen->passes, 2);
    EXPECT_TRUE(screen->visible());
    EXPECT_FALSE(toolkit::active());
}

TEST_F(ToolkitLoop, LoopAndRepaintAreNotReenteredFromADrawingPass) {
    auto* screen = makeScreen<ProbeScreen>(300, 200);
    screen->hook = [](int pass) {
        // Inside a pass, the draw flag is set and the loop counts as active; the nested mainloop
        // and drawall calls must return without drawing, or passes would exceed 2.
        EXPECT_TRUE(toolkit::draw);
        toolkit::mainloop(20);  // returns at once
        toolkit::drawall();     // draws nothing
        EXPECT_TRUE(toolkit::active());
        if (pass == 2)
            toolkit::leave();
    };
    toolkit::mainloop(20);
    EXPECT_EQ(screen->passes, 2);

    // Outside a pass, a repaint draws every visible screen once.
    screen->hook = nullptr;
    // Outside any pass, drawall draws each visible screen once and leaves the draw flag clear.
    toolkit::drawall();
    EXPECT_EQ(screen->passes, 3);
    EXPECT_FALSE(toolkit::draw);
}

TEST_F(ToolkitLoop, RepaintHidesAClosedWindow) {
    auto* open = makeScreen<ProbeScreen>(300, 200);
    auto* closed = makeScreen<ProbeScreen>(300, 200);
    // drawall hides a window flagged to close instead of drawing it, while the open one still
    // draws once.
    glfwSetWindowShouldClose(closed->glfwWindow(), GLFW_TRUE);
    toolkit::drawall();
    EXPECT_EQ(open->passes, 1);
    EXPECT_EQ(closed->passes, 0);
    EXPECT_FALSE(closed->visible());
    EXPECT_TRUE(open->visible());
}

TEST_F(ToolkitLoop, AnExceptionInADrawingPassEndsTheLoop) {
    auto* screen = makeScreen<ProbeScreen>(300, 200);
    screen->hook = [](int) { throw std::runtime_error("broken pass"); };
    // stderr is captured to check the message printed for a std::exception: its what() text after
    // a fixed prefix.
    testing::internal::CaptureStderr();
    toolkit::mainloop(20);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Caught exception in main loop: broken pass\n"), std::string::npos) << err;
    EXPECT_FALSE(toolkit::active());
    EXPECT_FALSE(toolkit::draw);

    // Anything else thrown ends it too, without a message.
    screen->hook = [](int) { throw 42; };
    testing::internal::CaptureStderr();
    toolkit::mainloop(20);
    // A non-standard throw leaves stderr empty but still resets the loop state.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(toolkit::active());

    // The loop runs again afterwards.
    screen->hook = [](int) { toolkit::leave(); };
    const int before = screen->passes;
    toolkit::mainloop(20);
    // leave() on the first pass means exactly one more pass, so the loop runs normally after the
    // exceptions.
    EXPECT_EQ(screen->passes, before + 1);
}

// Fills its rectangle with one colour.
class Swatch : public toolkit::Widget {
public:
    Swatch(nanogui::Widget* parent, NVGcolor colour) : toolkit::Widget(parent), colour(colour) {}
    // Fills the rectangle at the widget's position and size, both given in its parent's
    // coordinates.
    void draw(NVGcontext* ctx) override {
        nvgBeginPath(ctx);
        nvgRect(ctx, mPos.x(), mPos.y(), mSize.x(), mSize.y());
        nvgFillColor(ctx, colour);
        nvgFill(ctx);
    }

private:
    NVGcolor colour;
};

using ToolkitDrawing = GuiTest;

TEST_F(ToolkitDrawing, EarlierChildrenAreDrawnOverLaterOnes) {
    auto* screen = makeScreen(400, 300);
    auto* window = fillingWindow(screen);
    new toolkit::Widget(window);  // the first child takes the window's size
    auto* page = new toolkit::Widget(window);
    page->setSize(Vector2i(300, 300));
    auto* first = new Swatch(page, nvgRGBA(255, 0, 0, 255));
    auto* second = new Swatch(page, nvgRGBA(0, 255, 0, 255));
    first->setPosition(Vector2i(10, 10));
    first->setSize(Vector2i(100, 100));
    second->setPosition(Vector2i(60, 60));
    second->setSize(Vector2i(100, 100));

    const Framebuffer fb = render(screen);
    // first covers 10..110 and second covers 60..160, so (80, 80) lies in both and (140, 140) only
    // in second; red at the overlap means the first child was drawn last.
    const Rgba overlap = fb.at(80, 80), secondOnly = fb.at(140, 140);
    EXPECT_EQ(overlap.r, 255);
    EXPECT_EQ(overlap.g, 0);
    EXPECT_EQ(secondOnly.g, 255);
    EXPECT_EQ(secondOnly.r, 0);
}

TEST_F(ToolkitDrawing, WindowFillsTheOperatingSystemWindow) {
    auto* screen = makeScreen(400, 300);
    auto* window = new toolkit::Window(screen, "");
    window->setPosition(Vector2i(0, 0));
    window->setSize(Vector2i(50, 50));
    auto* toolbar = new toolkit::Widget(window);
    new toolkit::Widget(window);

    // Rendering resizes the window to the screen, and its first child with it, whatever size was
    // set before.
    render(screen);
    EXPECT_EQ(window->size(), Vector2i(400, 300));
    EXPECT_EQ(toolbar->size(), Vector2i(400, 300));

    glfwSetWindowSize(screen->glfwWindow(), 500, 350);
    // Polling lets GLFW deliver the resize before the next render reads the new size.
    glfwPollEvents();
    render(screen);
    EXPECT_EQ(window->size(), Vector2i(500, 350));
    EXPECT_EQ(toolbar->size(), Vector2i(500, 350));
}

TEST_F(ToolkitDrawing, ScrollPanelTakesTheWindowHeightLessANinth) {
    auto* screen = makeScreen(600, 700);
    auto* window = fillingWindow(screen);
    new toolkit::Widget(window);
    auto* panel = new toolkit::VScrollPanel(window);
    new toolkit::Widget(panel);
    panel->setSize(Vector2i(500, 100));
    render(screen);
    // With integer division, 700 − 700 / 9 = 700 − 77 = 623; the height of 100 set above is
    // overridden on render.
    EXPECT_EQ(panel->height(), 623);
}

using ToolkitTextBoxDrawing = GuiTest;

TEST_F(ToolkitTextBoxDrawing, MaskedBoxDrawsStarsAndKeepsItsValue) {
    auto* screen = makeScreen(400, 200);
    auto* window = fillingWindow(screen);
    new toolkit::Widget(window);
    auto* page = new toolkit::Widget(window);
    page->setSize(Vector2i(400, 200));
    auto place = [page](toolkit::TextBox* box) {
        box->setPosition(Vector2i(20, 20));
        box->setSize(Vector2i(200, 30));
        // All boxes share one rectangle and start hidden; pixelsOf shows one at a time, so each
        // render compares the same pixels.
        box->setVisible(false);
        return box;
    };
    auto* masked = place(new toolkit::TextBox(page, "abc", true));
    auto* stars = place(new toolkit::TextBox(page, "***", false));
    auto* clear = place(new toolkit::TextBox(page, "abc", false));

    auto pixelsOf = [&](toolkit::TextBox* box) {
        for (toolkit::TextBox* b : {masked, stars, clear})
            b->setVisible(b == box);
        const Framebuffer fb = render(screen);
        std::vector<int> values;
        for (int y = 20; y < 50; ++y)
            for (int x = 20; x < 220; ++x) {
                const Rgba p = fb.at(x, y);
                // Packs red, green and blue into one int per pixel; alpha is not compared.
                values.push_back(p.r * 65536 + p.g * 256 + p.b);
            }
        return values;
    };
    const std::vector<int> maskedPixels = pixelsOf(masked);
    // The masked box draws exactly like a box holding literal stars, one per character, and unlike
    // the unmasked text.
    EXPECT_EQ(maskedPixels, pixelsOf(stars));
    EXPECT_NE(maskedPixels, pixelsOf(clear));
    EXPECT_EQ(masked->getMaskedValue(), "***");
    EXPECT_EQ(masked->value(), "abc");

    // While editing, the edited copy is masked: cursor and selection follow the stars.
    for (toolkit::TextBox* box : {masked, stars}) {
        box->setEditable(true);
        box->requestFocus();
    }
    // Focus goes to the box about to be drawn, so each render shows that box in its editing state.
    masked->requestFocus();
    const std::vector<int> editingMasked = pixelsOf(masked);
    stars->requestFocus();
    EXPECT_EQ(editingMasked, pixelsOf(stars));
    // Editing leaves both the real value and the masked copy unchanged.
    EXPECT_EQ(masked->getMaskedValue(), "***");
    EXPECT_EQ(masked->value(), "abc");
}

using ToolkitScreenEvents = GuiTest;

TEST_F(ToolkitScreenEvents, KeysReachEveryButtonAndShiftClickRunsTheShiftCallback) {
    auto* screen = makeScreen(400, 200);
    auto* window = fillingWindow(screen);
    window->setLayout(new nanogui::BoxLayout(nanogui::Orientation::Vertical,
                                             nanogui::Alignment::Minimum, 5, 5));
    auto* toolbar = new toolkit::Widget(window);
    toolbar->setLayout(new nanogui::BoxLayout(nanogui::Orientation::Horizontal,
                                              nanogui::Alignment::Middle, 10, 10));
    auto* favorite = new toolkit::Button(toolbar, "favorite");
    auto* other = new toolkit::Button(toolbar, "other");
    auto* page = new toolkit::Widget(window);
    auto* deep = new toolkit::Button(new toolkit::Widget(page), "deep");
    std::string ran;
    favorite->setCallback([&] { ran += "normal "; });
    favorite->setShiftCallback([&] { ran += "shift "; });
    // Layout places the buttons, and the render sizes the window to the screen; both are needed
    // before the centre below is read.
    screen->performLayout();
    render(screen);
    const Vector2i centre = favorite->absolutePosition() + favorite->size() / 2;

    // A key sent to the screen reaches buttons in the toolbar and buttons nested two levels inside
    // the page.
    screen->keyCallbackEvent(GLFW_KEY_LEFT_SHIFT, 0, GLFW_PRESS, GLFW_MOD_SHIFT);
    for (toolkit::Button* button : {favorite, other, deep})
        EXPECT_TRUE(button->isShiftPressed());
    // Clicked while shift is held, favorite runs its shift callback; after the release, the same
    // click runs the normal one.
    click(screen, centre);
    screen->keyCallbackEvent(GLFW_KEY_LEFT_SHIFT, 0, GLFW_RELEASE, 0);
    EXPECT_FALSE(deep->isShiftPressed());
    click(screen, centre);
    EXPECT_EQ(ran, "shift normal ");
}

}  // namespace
