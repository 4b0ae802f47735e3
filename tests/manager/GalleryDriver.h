#pragma once
// Looks at and drives an open LUT Manager window through the stock toolkit's interface only, so
// that it works on the window of the plug-in in the test host as well as on one made in the test:
// the screen captioned "LUT Manager", its window (child 0 the toolbar, child 1 the page) and the
// grid cells (a picture and a caption each). Clicks and keys go in through the screen's own event
// entry points, as GLFW's callbacks deliver them. Everything here runs on the window's thread.

#include <nanogui/screen.h>

#include <string>
#include <vector>

namespace nanogui {
class Label;
class Slider;
class TextBox;
}  // namespace nanogui

namespace gallery {

// The visible LUT Manager screen of the process, or null. The first call with a window open also
// keeps every library then loaded (the graphics driver among them) for the life of the process:
// the toolkit's shutdown would unload the driver, and the leak checker could then no longer name
// the driver's own allocations, nor be told to leave them out.
nanogui::Screen* screen();
void keepLibrariesLoaded();

// Toolbar: the buttons in their order, the path box, the account label.
std::vector<nanogui::Widget*> toolbarButtons(nanogui::Screen* screen);
enum Button { Up, Open, Presets, Favorite, Online, Login };
// A toolbar button by its role (the presets button may be missing).
nanogui::Widget* toolbarButton(nanogui::Screen* screen, Button which);
std::string pathText(nanogui::Screen* screen);
std::string accountText(nanogui::Screen* screen);
bool toolbarEnabled(nanogui::Screen* screen);

// The page: child 1 of the window.
nanogui::Widget* page(nanogui::Screen* screen);
// The grid's cells; empty for a page that is no grid.
bool showsGrid(nanogui::Screen* screen);
std::vector<nanogui::Widget*> cells(nanogui::Screen* screen);
std::vector<std::string> captions(nanogui::Screen* screen);
// The cell captioned so; null when none.
nanogui::Widget* cell(nanogui::Screen* screen, const std::string& caption);
// The picture of a cell (its first child).
nanogui::Widget* picture(nanogui::Widget* cell);

// The progress page's caption and slider; null when the page is no progress page.
nanogui::Label* progressLabel(nanogui::Screen* screen);
nanogui::Slider* progressSlider(nanogui::Screen* screen);

// The login page's text boxes (e-mail, password), its labels and its buttons, in page order.
std::vector<nanogui::TextBox*> textBoxes(nanogui::Screen* screen);
std::vector<nanogui::Label*> labels(nanogui::Screen* screen);
std::vector<nanogui::Widget*> pageButtons(nanogui::Screen* screen);
// Whether a label's caption is drawn whole: the text, as the label draws it (wrapped when its
// width is fixed), fits the label, and the label lies inside every widget it is drawn within.
bool showsWhole(nanogui::Screen* screen, nanogui::Label* label);

// A press and release of the left button at the widget's centre; with shift, the Shift key is
// held around it. click then waits for a listing the click started (settle); clickOnly does not.
void click(nanogui::Screen* screen, nanogui::Widget* widget, bool shift = false);
void clickOnly(nanogui::Screen* screen, nanogui::Widget* widget, bool shift = false);
// A local folder is listed in the background and taken by the screen's drawings: draws the screen
// until no progress page is up (within a generous deadline); answers whether it went.
bool settle(nanogui::Screen* screen);
// Types text into the focused text box, one character event each.
void type(nanogui::Screen* screen, const std::string& text);
// Asks the window to close, as its close button does.
void closeWindow(nanogui::Screen* screen);

}  // namespace gallery
