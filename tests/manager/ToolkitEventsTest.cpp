// Key and mouse-button rules of the toolkit's widgets, without a display.
#include "manager/toolkit/Button.h"
#include "manager/toolkit/VScrollPanel.h"
#include "manager/toolkit/Widget.h"
#include "manager/toolkit/Window.h"

#include <nanogui/opengl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using nanogui::ref;
using nanogui::Vector2i;
namespace toolkit = nanogui::toolkit;

// Records the events it receives under its name, answering clicks as told.
class Recorder : public toolkit::Widget {
public:
    // The log is held by reference and must outlive the recorder; takesClicks makes it claim any
    // click that reaches it.
    Recorder(nanogui::Widget* parent, std::string name, std::vector<std::string>& log,
             bool takesClicks = false)
        : toolkit::Widget(parent), name(std::move(name)), log(log), takesClicks(takesClicks) {}

    // Logging before the base call puts a parent ahead of its children in the log, since their
    // keys arrive through that call.
    bool keyboardEvent(int key, int scancode, int action, int modifiers) override {
        log.push_back(name);
        return toolkit::Widget::keyboardEvent(key, scancode, action, modifiers);
    }
    bool mouseButtonEvent(const Vector2i& p, int button, bool down, int modifiers) override {
        log.push_back(name + "@" + std::to_string(p.x()) + "," + std::to_string(p.y()));
        // The base call runs first, so any children are offered the click before takesClicks can
        // claim it.
        return toolkit::Widget::mouseButtonEvent(p, button, down, modifiers) || takesClicks;
    }

private:
    std::string name;
    std::vector<std::string>& log;
    bool takesClicks;
};

TEST(ToolkitKeys, EveryWidgetSeesEveryKeyFirstToLast) {
    std::vector<std::string> log;
    // Only the root is held by ref; each widget made with a parent is kept by that parent.
    ref<toolkit::Widget> root = new toolkit::Widget(nullptr);
    auto* first = new Recorder(root.get(), "first", log);
    new Recorder(first, "first.child", log);
    auto* hidden = new Recorder(root.get(), "hidden", log);
    // Visibility does not stop keys: the hidden widget and its child are still logged.
    hidden->setVisible(false);
    new Recorder(hidden, "hidden.child", log);
    auto* window = new toolkit::Window(root.get(), "");
    auto* panel = new toolkit::VScrollPanel(window);
    auto* grid = new toolkit::Widget(panel);
    new Recorder(grid, "grid.cell", log);
    auto* toolbar = new toolkit::Widget(window);
    auto* plain = new toolkit::Button(toolbar, "");
    // Buttons inside the window's scroll panel and toolbar get the key too, though they log
    // nothing.
    auto* nested = new toolkit::Button(grid, "");

    // The root answers false even though the buttons below it take the shift key, so only the walk
    // is checked, not its answer.
    EXPECT_FALSE(root->keyboardEvent(GLFW_KEY_LEFT_SHIFT, 0, GLFW_PRESS, 0));
    const std::vector<std::string> expected = {"first", "first.child", "hidden", "hidden.child",
                                               "grid.cell"};
    EXPECT_EQ(log, expected);
    EXPECT_TRUE(plain->isShiftPressed());
    EXPECT_TRUE(nested->isShiftPressed());
}

TEST(ToolkitKeys, ButtonTracksBothShiftKeys) {
    struct Step {
        int key, action;
        bool answer, shiftAfter;
    };
    // Either shift key drives one flag. A press sets it, a release clears it whichever side was
    // pressed, and a repeat is answered but leaves the flag as it was. Other keys are answered
    // false and change nothing.
    const Step steps[] = {
        {GLFW_KEY_LEFT_SHIFT, GLFW_PRESS, true, true},
        {GLFW_KEY_LEFT_SHIFT, GLFW_REPEAT, true, true},
        {GLFW_KEY_A, GLFW_PRESS, false, true},
        {GLFW_KEY_RIGHT_SHIFT, GLFW_RELEASE, true, false},
        {GLFW_KEY_RIGHT_SHIFT, GLFW_REPEAT, true, false},
        {GLFW_KEY_RIGHT_SHIFT, GLFW_PRESS, true, true},
        {GLFW_KEY_LEFT_CONTROL, GLFW_RELEASE, false, true},
        {GLFW_KEY_LEFT_SHIFT, GLFW_RELEASE, true, false},
    };
    ref<toolkit::Button> button = new toolkit::Button(nullptr, "");
    for (const Step& s : steps) {
        EXPECT_EQ(button->keyboardEvent(s.key, 0, s.action, 0), s.answer) << s.key;
        EXPECT_EQ(button->isShiftPressed(), s.shiftAfter) << s.key << " action " << s.action;
    }
}

TEST(ToolkitButton, ReleaseRunsTheShiftOrTheNormalCallback) {
    enum Ran { None, Normal, Shift };
    struct Case {
        const char* name;
        bool shiftHeld, hasShiftCallback, releaseInside;
        Ran ran;
    };
    const Case cases[] = {
        {"plain click", false, true, true, Normal},
        {"shift click", true, true, true, Shift},
        {"shift click without shift callback", true, false, true, Normal},
        {"released outside", false, true, false, None},
        {"shift, released outside", true, true, false, None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ref<toolkit::Widget> root = new toolkit::Widget(nullptr);
        auto* button = new toolkit::Button(root.get(), "");
        button->setPosition(Vector2i(10, 10));
        button->setSize(Vector2i(40, 20));
        int normal = 0, shift = 0, changes = 0;
        button->setCallback([&] { ++normal; });
        if (c.hasShiftCallback)
            button->setShiftCallback([&] { ++shift; });
        button->setChangeCallback([&](bool) { ++changes; });
        if (c.shiftHeld)
            root->keyboardEvent(GLFW_KEY_RIGHT_SHIFT, 0, GLFW_PRESS, 0);

        // (20, 15) lies inside the button's 40x20 rectangle from (10, 10). The release is sent to
        // the button directly, at (25, 20) inside or (100, 100) outside.
        EXPECT_TRUE(root->mouseButtonEvent(Vector2i(20, 15), GLFW_MOUSE_BUTTON_1, true, 0));
        EXPECT_TRUE(button->pushed());
        const Vector2i releaseAt = c.releaseInside ? Vector2i(25, 20) : Vector2i(100, 100);
        EXPECT_TRUE(button->mouseButtonEvent(releaseAt, GLFW_MOUSE_BUTTON_1, false, 0));
        EXPECT_FALSE(button->pushed());
        // A release inside picks the shift callback only when shift is held and a shift callback
        // is set; a release outside runs neither.
        EXPECT_EQ(normal, c.ran == Normal ? 1 : 0);
        EXPECT_EQ(shift, c.ran == Shift ? 1 : 0);
        // The change callback counts both press and release, so it reaches 2 in every case, even
        // where no click callback runs.
        EXPECT_EQ(changes, 2);
    }
}

TEST(ToolkitButton, IgnoresOtherButtonsAndDisabledState) {
    ref<toolkit::Button> button = new toolkit::Button(nullptr, "");
    button->setSize(Vector2i(40, 20));
    int normal = 0;
    button->setCallback([&] { ++normal; });
    // Only the first mouse button works a button; the second is declined on both press and
    // release.
    EXPECT_FALSE(button->mouseButtonEvent(Vector2i(5, 5), GLFW_MOUSE_BUTTON_2, true, 0));
    EXPECT_FALSE(button->mouseButtonEvent(Vector2i(5, 5), GLFW_MOUSE_BUTTON_2, false, 0));
    // Once disabled, the button declines the first mouse button too and never becomes pushed.
    button->setEnabled(false);
    EXPECT_FALSE(button->mouseButtonEvent(Vector2i(5, 5), GLFW_MOUSE_BUTTON_1, true, 0));
    EXPECT_FALSE(button->mouseButtonEvent(Vector2i(5, 5), GLFW_MOUSE_BUTTON_1, false, 0));
    EXPECT_FALSE(button->pushed());
    EXPECT_EQ(normal, 0);
}

TEST(ToolkitButton, RadioPressReleasesItsSiblings) {
    ref<toolkit::Widget> root = new toolkit::Widget(nullptr);
    auto* a = new toolkit::Button(root.get(), "");
    auto* b = new toolkit::Button(root.get(), "");
    for (auto* button : {a, b}) {
        button->setFlags(nanogui::Button::RadioButton);
        button->setSize(Vector2i(10, 10));
    }
    bool bState = true;
    // b is pushed before its callback is set, so only the change caused by a's press reaches
    // bState.
    b->setPushed(true);
    b->setChangeCallback([&](bool pushed) { bState = pushed; });
    // Pressing one radio button unpushes its pushed siblings and tells them so through their
    // change callbacks.
    a->mouseButtonEvent(Vector2i(5, 5), GLFW_MOUSE_BUTTON_1, true, 0);
    EXPECT_TRUE(a->pushed());
    EXPECT_FALSE(b->pushed());
    EXPECT_FALSE(bState);
    // A radio button stays pushed after its release.
    a->mouseButtonEvent(Vector2i(5, 5), GLFW_MOUSE_BUTTON_1, false, 0);
    EXPECT_TRUE(a->pushed());
}

TEST(ToolkitClicks, LastChildFirstAndOnlyUnderThePoint) {
    struct Case {
        const char* name;
        bool frontTakes, backTakes, frontVisible;
        bool answer;
        std::vector<std::string> log;
    };
    // Both children cover (5, 5); "front" is the later child, tried first.
    const Case cases[] = {
        {"front takes it", true, true, true, true, {"front@5,5"}},
        {"front declines", false, true, true, true, {"front@5,5", "back@5,5"}},
        {"nobody takes it", false, false, true, false, {"front@5,5", "back@5,5"}},
        {"front hidden", true, true, false, true, {"back@5,5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> log;
        ref<toolkit::Widget> root = new toolkit::Widget(nullptr);
        root->setSize(Vector2i(100, 100));
        auto* back = new Recorder(root.get(), "back", log, c.backTakes);
        auto* front = new Recorder(root.get(), "front", log, c.frontTakes);
        // As the last child, elsewhere is tried first and takes clicks, yet it never logs, because
        // (5, 5) lies outside its 60..70 square.
        auto* elsewhere = new Recorder(root.get(), "elsewhere", log, true);
        back->setSize(Vector2i(50, 50));
        front->setSize(Vector2i(20, 20));
        front->setVisible(c.frontVisible);
        elsewhere->setPosition(Vector2i(60, 60));
        elsewhere->setSize(Vector2i(10, 10));
        // No focus is requested: the root is no screen, which the stock focus request needs.
        EXPECT_EQ(root->mouseButtonEvent(Vector2i(5, 5), GLFW_MOUSE_BUTTON_1, true, 0), c.answer);
        // The walk stops at the first child that claims the click, and hidden children are skipped
        // without being asked.
        EXPECT_EQ(log, c.log);
    }
}

TEST(ToolkitClicks, PointsArriveRelativeToTheParent) {
    std::vector<std::string> log;
    ref<toolkit::Widget> root = new toolkit::Widget(nullptr);
    auto* window = new toolkit::Window(root.get(), "");
    window->setPosition(Vector2i(100, 50));
    window->setSize(Vector2i(300, 300));
    auto* cell = new Recorder(window, "cell", log, true);
    cell->setPosition(Vector2i(10, 20));
    cell->setSize(Vector2i(30, 30));
    // The window at (100, 50) takes its position off the point, so the cell gets (115 − 100, 75 −
    // 50) = (15, 25), inside its 10..40 by 20..50 rectangle. A release is routed the same way as a
    // press.
    EXPECT_TRUE(root->mouseButtonEvent(Vector2i(115, 75), GLFW_MOUSE_BUTTON_1, false, 0));
    EXPECT_EQ(log, std::vector<std::string>{"cell@15,25"});
}

TEST(ToolkitWindow, ClaimsNoClicksAndCannotBeDragged) {
    ref<toolkit::Window> window = new toolkit::Window(nullptr, "title");
    window->setSize(Vector2i(300, 300));
    const Vector2i start = window->position();
    // Both press and release are declined, and a drag is neither answered nor allowed to move the
    // window.
    for (bool down : {true, false})
        EXPECT_FALSE(window->mouseButtonEvent(Vector2i(5, 5), GLFW_MOUSE_BUTTON_1, down, 0));
    EXPECT_FALSE(window->mouseDragEvent(Vector2i(50, 50), Vector2i(40, 40), 1, 0));
    EXPECT_EQ(window->position(), start);
}

}  // namespace
