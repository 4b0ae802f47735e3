#include "manager/FolderIcon.h"

#include <array>

namespace {

struct Rect {
    int left, top, right, bottom;  // inclusive, top row 0
    int radius;                    // of the rounded corners
    bool roundBottom;
};

constexpr Rect body{6, 26, 93, 85, 6, true};
constexpr Rect tab{10, 17, 44, 32, 4, false};

constexpr bool inside(const Rect& r, int x, int y) {
    if (x < r.left || x > r.right || y < r.top || y > r.bottom)
        return false;
    // Distance to the centre of the nearest corner circle, when the pixel lies in a corner square.
    const int cx = x < r.left + r.radius ? r.left + r.radius
                   : x > r.right - r.radius ? r.right - r.radius
                                            : x;
    int cy = y;
    if (y < r.top + r.radius)
        cy = r.top + r.radius;
    else if (r.roundBottom && y > r.bottom - r.radius)
        cy = r.bottom - r.radius;
    const int dx = x - cx, dy = y - cy;
    return dx * dx + dy * dy <= r.radius * r.radius;
}

constexpr bool inFolder(int x, int y) {
    return inside(body, x, y) || inside(tab, x, y);
}

// The outline runs round the whole shape and along the body's top edge, which sets the tab off.
constexpr bool onOutline(int x, int y) {
    if (!inFolder(x, y))
        return false;
    if (!inFolder(x - 1, y) || !inFolder(x + 1, y) || !inFolder(x, y - 1) || !inFolder(x, y + 1))
        return true;
    return inside(body, x, y) && !inside(body, x, y - 1);
}

using Pixels = std::array<std::uint8_t, folderIconSize * folderIconSize * 4>;

Pixels drawFolder() {
    Pixels pixels{};
    for (int y = 0; y < folderIconSize; ++y) {
        // Stored bottom row first.
        std::uint8_t* row = pixels.data() + 4 * folderIconSize * (folderIconSize - 1 - y);
        for (int x = 0; x < folderIconSize; ++x) {
            std::uint8_t* p = row + 4 * x;
            if (!inFolder(x, y))
                continue;
            const std::uint8_t grey = onOutline(x, y) ? 0 : inside(body, x, y) ? 157 : 134;
            p[0] = p[1] = p[2] = grey;
            p[3] = 255;
        }
    }
    return pixels;
}

}  // namespace

const std::uint8_t* folder() {
    static const Pixels pixels = drawFolder();
    return pixels.data();
}
