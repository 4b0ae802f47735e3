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

bool drawsSomething(const Framebuffer& frame, const Rect& r, const Rgba& ground) {
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x)
            if (!near(frame.at(x, y), ground.r, ground.g, ground.b, 6))
                return true;
    return false;
}

Frames::Frames() {
    testhost::setFrameWatcher([this](GLFWwindow* window) {
        int width = 0, height = 0;
        glfwGetFramebufferSize(window, &width, &height);
        std::vector<std::uint8_t> pixels(static_cast<size_t>(width) * height * 4);
        glFinish();
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        last.emplace(width, height, std::move(pixels));
        if (onFrame)
            onFrame(*last);
    });
}

Frames::~Frames() {
    testhost::setFrameWatcher(nullptr);
}
