/*
 * Finds the LUT Manager screen among the toolkit's registered screens and reads its widget tree by
 * position. Child 0 of the window is the toolbar and child 1 the page; a page that is a
 * VScrollPanel holds the grid as its first child, and each cell is a picture followed by a
 * caption. Lookups search depth first by dynamic type, so they return null or empty on a page of
 * another kind. click feeds synthetic cursor and button events into the screen, then settle
 * redraws it until no progress page remains.
 */
#include "GalleryDriver.h"

#include <nanogui/button.h>
#include <nanogui/label.h>
#include <nanogui/opengl.h>
#include <nanogui/slider.h>
#include <nanogui/textbox.h>
#include <nanogui/vscrollpanel.h>

#include "tests/testutil/LoadedLibraries.h"

#include <chrono>
#include <functional>
#include <thread>
#include <map>
#include <string>
#include <vector>

namespace nanogui {
// Every initialised screen, by its GLFW window. The library exports it without declaring it.
extern std::map<GLFWwindow*, Screen*> __nanogui_screens;
}  // namespace nanogui

namespace gallery {
namespace {

nanogui::Widget* windowOf(nanogui::Screen* screen) {
    // The window is the screen's first child; null for a missing screen or one with no children.
    return screen && screen->childCount() > 0 ? screen->childAt(0) : nullptr;
}

nanogui::Widget* toolbar(nanogui::Screen* screen) {
    nanogui::Widget* window = windowOf(screen);
    return window && window->childCount() > 0 ? window->childAt(0) : nullptr;
}

// Every widget under root of type T, depth first in child order.
template <class T>
void collect(nanogui::Widget* root, std::vector<T*>& found) {
    if (!root)
        return;
    for (nanogui::Widget* child : root->children()) {
        // A match is taken before its own children are searched, so a parent precedes its
        // descendants.
        if (auto* match = dynamic_cast<T*>(child))
            found.push_back(match);
        collect(child, found);
    }
}

nanogui::Widget* grid(nanogui::Screen* screen) {
    // Only a page that is a VScrollPanel counts as a grid; its first child holds the cells.
    auto* panel = dynamic_cast<nanogui::VScrollPanel*>(page(screen));
    return panel && panel->childCount() > 0 ? panel->childAt(0) : nullptr;
}

}  // namespace

void keepLibrariesLoaded() {
    // Static flag, so the libraries are kept on the first call only.
    static bool kept = false;
    if (kept)
        return;
    kept = true;
    ::keepLibrariesLoaded([](const std::string&) { return true; });
}

// Takes the first visible screen captioned LUT Manager from the library's map; finding one also
// triggers keepLibrariesLoaded.
nanogui::Screen* screen() {
    for (const auto& entry : nanogui::__nanogui_screens)
        if (entry.second->caption() == "LUT Manager" && entry.second->visible()) {
            keepLibrariesLoaded();
            return entry.second;
        }
    return nullptr;
}

std::vector<nanogui::Widget*> toolbarButtons(nanogui::Screen* screen) {
    std::vector<nanogui::Widget*> buttons;
    if (nanogui::Widget* bar = toolbar(screen))
        for (nanogui::Widget* child : bar->children())
            if (dynamic_cast<nanogui::Button*>(child))
                buttons.push_back(child);
    return buttons;
}

nanogui::Widget* toolbarButton(nanogui::Screen* screen, Button which) {
    const std::vector<nanogui::Widget*> buttons = toolbarButtons(screen);
    // Six buttons means the presets button is present. With five, each role after Presets moves
    // down one, so Favorite (3) is found at index 2.
    const bool withPresets = buttons.size() == 6;
    int index = which;
    if (which == Presets && !withPresets)
        return nullptr;
    if (which > Presets && !withPresets)
        --index;
    // An index past the end, as on a toolbar not yet built, yields null.
    return index < static_cast<int>(buttons.size()) ? buttons[index] : nullptr;
}

std::string pathText(nanogui::Screen* screen) {
    std::vector<nanogui::TextBox*> boxes;
    collect(toolbar(screen), boxes);
    // The first text box in the toolbar is taken as the path.
    return boxes.empty() ? std::string() : boxes[0]->value();
}

std::string accountText(nanogui::Screen* screen) {
    std::vector<nanogui::Label*> found;
    collect(toolbar(screen), found);
    // The last label in the toolbar is taken as the account.
    return found.empty() ? std::string() : found.back()->caption();
}

bool toolbarEnabled(nanogui::Screen* screen) {
    for (nanogui::Widget* button : toolbarButtons(screen))
        if (!button->enabled())
            return false;
    // An empty or missing toolbar counts as enabled.
    return true;
}

nanogui::Widget* page(nanogui::Screen* screen) {
    nanogui::Widget* window = windowOf(screen);
    // Null until the window has a second child.
    return window && window->childCount() > 1 ? window->childAt(1) : nullptr;
}

bool showsGrid(nanogui::Screen* screen) {
    return grid(screen) != nullptr;
}

std::vector<nanogui::Widget*> cells(nanogui::Screen* screen) {
    nanogui::Widget* cellGrid = grid(screen);
    return cellGrid ? cellGrid->children() : std::vector<nanogui::Widget*>();
}

std::vector<std::string> captions(nanogui::Screen* screen) {
    std::vector<std::string> found;
    // Cells whose child 1 is not a Label are left out.
    for (nanogui::Widget* c : cells(screen))
        if (c->childCount() > 1)
            if (auto* label = dynamic_cast<nanogui::Label*>(c->childAt(1)))
                found.push_back(label->caption());
    return found;
}

nanogui::Widget* cell(nanogui::Screen* screen, const std::string& caption) {
    for (nanogui::Widget* c : cells(screen))
        if (c->childCount() > 1)
            if (auto* label = dynamic_cast<nanogui::Label*>(c->childAt(1)))
                if (label->caption() == caption)
                    return c;
    return nullptr;
}

nanogui::Widget* picture(nanogui::Widget* cell) {
    return cell && cell->childCount() > 0 ? cell->childAt(0) : nullptr;
}

nanogui::Label* progressLabel(nanogui::Screen* screen) {
    std::vector<nanogui::Slider*> sliders;
    collect(page(screen), sliders);
    std::vector<nanogui::Label*> found;
    collect(page(screen), found);
    // A page counts as a progress page only when it holds a slider; its first label is then the
    // caption.
    return sliders.empty() || found.empty() ? nullptr : found[0];
}

nanogui::Slider* progressSlider(nanogui::Screen* screen) {
    std::vector<nanogui::Slider*> sliders;
    collect(page(screen), sliders);
    return sliders.empty() ? nullptr : sliders[0];
}

std::vector<nanogui::TextBox*> textBoxes(nanogui::Screen* screen) {
    std::vector<nanogui::TextBox*> found;
    collect(page(screen), found);
    return found;
}

std::vector<nanogui::Label*> labels(nanogui::Screen* screen) {
    std::vector<nanogui::Label*> found;
    collect(page(screen), found);
    return found;
}

std::vector<nanogui::Widget*> pageButtons(nanogui::Screen* screen) {
    std::vector<nanogui::Button*> found;
    collect(page(screen), found);
    return std::vector<nanogui::Widget*>(found.begin(), found.end());
}

bool showsWhole(nanogui::Screen* screen, nanogui::Label* label) {
    NVGcontext* ctx = screen->nvgContext();
    const std::string& caption = label->caption();
    nvgFontFace(ctx, label->font().c_str());
    nvgFontSize(ctx, static_cast<float>(label->fontSize()));
    float bounds[4];
    float width, height;
    // A fixed-width label wraps its text, so the wrapped box gives both width and height.
    // Otherwise nvgTextBounds returns the single line's advance, and the height is taken as the
    // font size.
    if (label->fixedWidth() > 0) {
        nvgTextAlign(ctx, NVG_ALIGN_LEFT | NVG_ALIGN_TOP);
        nvgTextBoxBounds(ctx, 0, 0, static_cast<float>(label->fixedWidth()), caption.c_str(), nullptr, bounds);
        width = bounds[2] - bounds[0];
        height = bounds[3] - bounds[1];
    } else {
        nvgTextAlign(ctx, NVG_ALIGN_LEFT | NVG_ALIGN_MIDDLE);
        width = nvgTextBounds(ctx, 0, 0, caption.c_str(), nullptr, bounds);
        height = static_cast<float>(label->fontSize());
    }
    // Half a pixel of slack absorbs rounding. An empty caption skips this size check but still
    // goes through the ancestor check.
    if (!caption.empty() && (label->width() + 0.5f < width || label->height() + 0.5f < height))
        return false;
    const nanogui::Vector2i from = label->absolutePosition(), to = from + label->size();
    // Each ancestor's absolute rectangle must contain the label's on both axes; sticking out of
    // any one of them fails.
    for (nanogui::Widget* outer = label->parent(); outer; outer = outer->parent()) {
        const nanogui::Vector2i outerFrom = outer->absolutePosition(), outerTo = outerFrom + outer->size();
        if ((from.array() < outerFrom.array()).any() || (to.array() > outerTo.array()).any())
            return false;
    }
    return true;
}

void click(nanogui::Screen* screen, nanogui::Widget* widget, bool shift) {
    clickOnly(screen, widget, shift);
    settle(screen);
}

bool settle(nanogui::Screen* screen) {
    // A 60 second wall-clock budget; running out returns false with the progress page still up.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    bool drawn = false;
    // Each drawAll lets the screen take on more of the background listing; the loop also ends if
    // the window becomes hidden.
    while (screen->visible() && progressLabel(screen)) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        screen->drawAll();
        drawn = true;
    }
    // The drawing that put the new page up laid it out as it went: once more, as the loop would.
    if (drawn && screen->visible())
        screen->drawAll();
    return true;
}

void clickOnly(nanogui::Screen* screen, nanogui::Widget* widget, bool shift) {
    // The widget's centre in screen coordinates.
    const nanogui::Vector2i p = widget->absolutePosition() + widget->size() / 2;
    if (shift)
        screen->keyCallbackEvent(GLFW_KEY_LEFT_SHIFT, 0, GLFW_PRESS, GLFW_MOD_SHIFT);
    // The stock cursor handler moves the point by (−1, −2).
    screen->cursorPosCallbackEvent(p.x() + 1, p.y() + 2);
    const int modifiers = shift ? GLFW_MOD_SHIFT : 0;
    // A press and a release at the same point, with the same modifiers, form the click; the Shift
    // press and release bracket it.
    screen->mouseButtonCallbackEvent(GLFW_MOUSE_BUTTON_1, GLFW_PRESS, modifiers);
    screen->mouseButtonCallbackEvent(GLFW_MOUSE_BUTTON_1, GLFW_RELEASE, modifiers);
    if (shift)
        screen->keyCallbackEvent(GLFW_KEY_LEFT_SHIFT, 0, GLFW_RELEASE, 0);
}

void type(nanogui::Screen* screen, const std::string& text) {
    for (const char c : text)
        screen->charCallbackEvent(static_cast<unsigned char>(c));
}

void closeWindow(nanogui::Screen* screen) {
    // Only sets GLFW's close flag; the window's loop notices it and ends.
    glfwSetWindowShouldClose(screen->glfwWindow(), GLFW_TRUE);
}

}  // namespace gallery
