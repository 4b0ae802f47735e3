#pragma once
// Every frame of the LUT Manager window read back before it is shown, through the test host's
// event pump: the frames of the window's loop and of the listing's repaints alike.

#include "GuiFixture.h"

#include <functional>
#include <optional>

struct Rect {
    int x, y, width, height;
};
Rect rectOf(nanogui::Widget* widget);

// Whether the pixel is within tolerance of (r, g, b).
bool near(const Rgba& p, int r, int g, int b, int tolerance = 40);
// Whether any pixel of the rectangle differs from ground.
bool drawsSomething(const Framebuffer& frame, const Rect& r, const Rgba& ground);

class Frames {
public:
    Frames();
    ~Frames();
    Frames(const Frames&) = delete;
    Frames& operator=(const Frames&) = delete;

    std::optional<Framebuffer> last;
    // Called with every frame as it is read.
    std::function<void(const Framebuffer&)> onFrame;
};
