#include "manager/toolkit/MainLoop.h"

#include "manager/toolkit/WindowScreen.h"
#include "platform/DisplayErrors.h"

#include <nanogui/opengl.h>
#include <nanogui/screen.h>

#include <chrono>
#include <exception>
#include <iostream>
#include <map>
#include <thread>

namespace nanogui {
// Every initialised screen, by its GLFW window. The library exports it without declaring it.
extern std::map<GLFWwindow*, Screen*> __nanogui_screens;
}  // namespace nanogui

namespace nanogui::toolkit {

std::atomic<bool> mainloop_active{false};
bool draw = false;

namespace {

class DrawingPass {
public:
    DrawingPass() { draw = true; }
    ~DrawingPass() { draw = false; }
    DrawingPass(const DrawingPass&) = delete;
    DrawingPass& operator=(const DrawingPass&) = delete;
};

// Whether the screen's window is to close: asked to, or its display has failed (a window
// destroyed from outside, the connection lost), which closes every window. Asking for the
// window's size finds a window gone before anything is drawn with a size it no longer has.
bool closing(Screen* screen) {
    if (!osWindowSize(screen))
        glfwSetWindowShouldClose(screen->glfwWindow(), GLFW_TRUE);
    return glfwWindowShouldClose(screen->glfwWindow());
}

// Hides the screens whose window is to close, redraws the other visible ones and answers how
// many it drew. Map order. A display that fails while a screen is drawn closes it at once.
int drawScreens() {
    int drawn = 0;
    for (const auto& entry : __nanogui_screens) {
        Screen* screen = entry.second;
        if (!screen->visible())
            continue;
        if (!closing(screen)) {
            screen->drawAll();
            if (!closing(screen)) {
                ++drawn;
                continue;
            }
        }
        screen->setVisible(false);
    }
    return drawn;
}

// Waits for events the loop has finished, and the last one whose clicks are dropped.
long waitsDone = 0;
long dropClicksThrough = -1;
GLFWmousebuttonfun stockMouseButton = nullptr;

void guardedMouseButton(GLFWwindow* window, int button, int action, int modifiers) {
    if (waitsDone <= dropClicksThrough)
        return;
    if (stockMouseButton)
        stockMouseButton(window, button, action, modifiers);
}

// Wakes the loop's wait for events every period, until the loop ends.
void refreshLoop(int period) {
    while (mainloop_active) {
        std::this_thread::sleep_for(std::chrono::milliseconds(period));
        glfwPostEmptyEvent();
    }
    // The loop may have been ended by a drawing after the last wake was taken: its last wait
    // needs one more.
    glfwPostEmptyEvent();
}

}  // namespace

void mainloop(int refresh) {
    bool expected = false;
    if (!mainloop_active.compare_exchange_strong(expected, true))
        return;
    std::thread refresher;
    try {
        if (refresh > 0)
            refresher = std::thread(refreshLoop, refresh);
        while (mainloop_active) {
            if (!draw) {
                DrawingPass pass;
                if (drawScreens() == 0)
                    mainloop_active = false;
            }
            // Without a refresh thread nothing would end the wait once every screen is gone. A
            // lost connection has no events to wait for.
            if ((mainloop_active || refresher.joinable()) && !huemill::platform::displayLost()) {
                glfwWaitEvents();
                ++waitsDone;
            }
        }
        if (!huemill::platform::displayLost())
            glfwPollEvents();
    } catch (const std::exception& e) {
        std::cerr << "Caught exception in main loop: " << e.what() << std::endl;
    } catch (...) {
        // Ends the loop like a standard exception, without a message.
    }
    mainloop_active = false;
    if (refresher.joinable())
        refresher.join();
}

void drawall() {
    if (draw)
        return;
    DrawingPass pass;
    drawScreens();
}

void pageReplaced() {
    // A drawing comes between two waits; an event handler runs inside one.
    dropClicksThrough = draw ? waitsDone : waitsDone + 1;
}

void guardClicks(GLFWwindow* window) {
    const GLFWmousebuttonfun previous = glfwSetMouseButtonCallback(window, guardedMouseButton);
    if (previous != guardedMouseButton)
        stockMouseButton = previous;
}

void leave() {
    mainloop_active = false;
}

bool active() {
    return mainloop_active;
}

}  // namespace nanogui::toolkit
