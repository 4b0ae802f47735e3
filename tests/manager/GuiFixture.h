#pragma once
// Tests that open real windows (under Xvfb with Mesa in CI). Without a display they are skipped.

#include "manager/toolkit/MainLoop.h"
#include "manager/toolkit/Screen.h"
#include "manager/toolkit/Window.h"

#include <nanogui/opengl.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

struct Rgba {
    int r, g, b, a;
};

// A screen's framebuffer as drawn by the toolkit, top row first.
class Framebuffer {
public:
    Framebuffer(int width, int height, std::vector<std::uint8_t> pixels)
        : width(width), height(height), pixels(std::move(pixels)) {}
    Rgba at(int x, int y) const {
        const std::uint8_t* p = &pixels[(static_cast<std::size_t>(height - 1 - y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }

private:
    int width, height;
    std::vector<std::uint8_t> pixels;
};

// The back buffer of window (its context current) as drawn so far.
inline Framebuffer readFramebuffer(GLFWwindow* window) {
    int width = 0, height = 0;
    glfwGetFramebufferSize(window, &width, &height);
    glFinish();
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return Framebuffer(width, height, std::move(pixels));
}

class GuiTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display)
            GTEST_SKIP() << "no display";
        nanogui::init();
    }
    // GLFW stays initialised until the process ends: terminating it unloads Mesa's driver, whose
    // own allocations LeakSanitizer would then report without symbols to suppress them by.
    void TearDown() override {
        for (nanogui::Screen* screen : screens)
            delete screen;
    }

    // A visible screen of the toolkit, OpenGL 4.1 core like the LUT Manager's.
    template <class ScreenClass = nanogui::toolkit::Screen>
    ScreenClass* makeScreen(int width, int height) {
        auto* screen = new ScreenClass(nanogui::Vector2i(width, height), "test", true, false, 8, 8,
                                       24, 8, 0, 4, 1);
        screen->setVisible(true);
        screens.push_back(screen);
        return screen;
    }

    // The window over the whole screen, as the LUT Manager makes it: empty title, placed at the
    // origin with the screen's size (later draws keep it so).
    static nanogui::toolkit::Window* fillingWindow(nanogui::Screen* screen) {
        auto* window = new nanogui::toolkit::Window(screen, "");
        window->setPosition(nanogui::Vector2i(0, 0));
        window->setSize(screen->size());
        return window;
    }

    // Draws the screen's widgets into its back buffer and reads it back.
    static Framebuffer render(nanogui::Screen* screen) {
        glfwMakeContextCurrent(screen->glfwWindow());
        glClearColor(0.2f, 0.2f, 0.2f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        screen->drawWidgets();
        return readFramebuffer(screen->glfwWindow());
    }

    // A press and a release of the left button at p (screen coordinates), through the entry
    // points the toolkit's GLFW callbacks use.
    static void click(nanogui::Screen* screen, const nanogui::Vector2i& p, int button = GLFW_MOUSE_BUTTON_1) {
        // The stock cursor handler moves the point by (−1, −2).
        screen->cursorPosCallbackEvent(p.x() + 1, p.y() + 2);
        screen->mouseButtonCallbackEvent(button, GLFW_PRESS, 0);
        screen->mouseButtonCallbackEvent(button, GLFW_RELEASE, 0);
    }

private:
    std::vector<nanogui::Screen*> screens;
};
