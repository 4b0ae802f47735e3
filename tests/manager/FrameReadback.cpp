/*
 * Helpers for checking frames read back from the window. rectOf gives a widget's absolute
 * rectangle, near compares a pixel channel by channel, and drawsSomething scans a rectangle for a
 * pixel off its ground. Frames installs a frame watcher for its lifetime that keeps the latest
 * frame and hands each one to onFrame.
 */
#include "FrameReadback.h"

#include "tests/host/EventPump.h"

#include <cstdlib>

Rect rectOf(nanogui::Widget* widget) {
    const nanogui::Vector2i p = widget->absolutePosition();
    return {p.x(), p.y(), widget->width(), widget->height()};
}

bool near(const Rgba& p, int r, int g, int b, int tolerance) {
    return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance;
}

// Stops at the first pixel more than 6 off the ground in red, green or blue; an empty rectangle
// draws nothing.
bool drawsSomething(const Framebuffer& frame, const Rect& r, const Rgba& ground) {
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x)
            if (!near(frame.at(x, y), ground.r, ground.g, ground.b, 6))
                return true;
    return false;
}

Frames::Frames() {
    testhost::setFrameWatcher([this](GLFWwindow* window) {
        last.emplace(readFramebuffer(window));
        if (onFrame)
            onFrame(*last);
    });
}

Frames::~Frames() {
    // Clears the watcher so its lambda, which captures this, is no longer called after
    // destruction.
    testhost::setFrameWatcher(nullptr);
}
