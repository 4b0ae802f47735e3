// The main loop's and repaint's guards, and the masked text, without a display.
#include "manager/toolkit/MainLoop.h"
#include "manager/toolkit/TextBox.h"

#include <gtest/gtest.h>

namespace {

namespace toolkit = nanogui::toolkit;

TEST(ToolkitMainLoop, DoesNotRunTwice) {
    toolkit::mainloop_active = true;
    toolkit::mainloop(50);  // returns at once, leaving the running loop's flag alone
    EXPECT_TRUE(toolkit::active());
    toolkit::leave();
    EXPECT_FALSE(toolkit::active());
}

TEST(ToolkitMainLoop, EndsWhenNoScreenIsRegistered) {
    // Without a refresh thread: with no screen there is nothing to wait for.
    toolkit::mainloop(0);
    EXPECT_FALSE(toolkit::active());
    EXPECT_FALSE(toolkit::draw);
}

TEST(ToolkitMainLoop, RepaintInsideADrawingPassDoesNothing) {
    toolkit::draw = true;
    toolkit::drawall();
    EXPECT_TRUE(toolkit::draw);  // the outer pass still owns the flag
    toolkit::draw = false;
}

TEST(ToolkitTextBox, MaskIsOneStarPerByte) {
    struct Case {
        const char* text;
        const char* masked;
    };
    const Case cases[] = {{"", ""}, {"abc", "***"}, {"p\xC3\xA9", "***"}, {"a b", "***"}};
    for (const Case& c : cases)
        EXPECT_EQ(toolkit::maskedText(c.text), c.masked) << c.text;
}

TEST(ToolkitTextBox, KeepsTheClearValue) {
    nanogui::ref<toolkit::TextBox> password = new toolkit::TextBox(nullptr, "abc", true);
    nanogui::ref<toolkit::TextBox> plain = new toolkit::TextBox(nullptr, "abc", false);
    EXPECT_TRUE(password->isMasked());
    EXPECT_FALSE(plain->isMasked());
    EXPECT_EQ(password->value(), "abc");
    password->setValue("secret");
    EXPECT_EQ(password->value(), "secret");
}

}  // namespace
