/*
 * Maps the box styles and button sets onto a platform Alert, and maps the alert's answer back onto
 * a BoxSelection. On the main thread, showBox runs the alert modally and turns the index of the
 * pressed button into a selection. On any other thread it posts the alert and answers None at
 * once. backgroundBoxUp is the only state shared between calls: it lets one posted alert stand at
 * a time.
 */
#include "support/MessageBox.h"

#include "platform/Alert.h"

#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

using huemill::platform::Alert;
using huemill::platform::AlertStyle;
using huemill::platform::kFirstButton;

namespace {

AlertStyle getAlertStyle(BoxStyle style)
{
    switch (style) {
    case BoxStyle::Warning:
    // Question has no alert style of its own and takes the warning look.
    case BoxStyle::Question: return AlertStyle::Warning;
    case BoxStyle::Error: return AlertStyle::Critical;
    case BoxStyle::Info: break;
    }
    return AlertStyle::Informational;
}

std::vector<std::string> buttonTitles(BoxButtons buttons)
{
    switch (buttons) {
    case BoxButtons::OKCancel: return {"OK", "Cancel"};
    case BoxButtons::YesNo: return {"Yes", "No"};
    case BoxButtons::OK: break;
    }
    return {"OK"};
}

BoxSelection getSelection(int modalResult, BoxButtons buttons)
{
    // Answers count from kFirstButton in the order buttonTitles lists the titles. With YesNo,
    // kFirstButton gives Yes, kFirstButton + 1 gives No, and any other result gives None.
    const bool first = modalResult == kFirstButton, second = modalResult == kFirstButton + 1;
    switch (buttons) {
    case BoxButtons::OK: return first ? BoxSelection::OK : BoxSelection::None;
    case BoxButtons::OKCancel:
        return first ? BoxSelection::OK : second ? BoxSelection::Cancel : BoxSelection::None;
    case BoxButtons::YesNo:
        return first ? BoxSelection::Yes : second ? BoxSelection::No : BoxSelection::None;
    }
    return BoxSelection::None;
}

// Boxes from other threads are shown one at a time; while one is up, further ones go to
// standard error, so a failure repeated on every frame cannot bury the desktop in windows.
std::atomic<bool> backgroundBoxUp{false};

void showWithoutWaiting(const Alert& alert)
{
    bool expected = false;
    // The exchange sets the flag only while it is false, so when two threads race, one posts its
    // alert and the other writes to standard error.
    if (!backgroundBoxUp.compare_exchange_strong(expected, true)) {
        std::fprintf(stderr, "%s: %s\n", alert.caption.c_str(), alert.text.c_str());
        return;
    }
    // The flag is cleared only in this callback, which is handed to postAlert.
    huemill::platform::postAlert(alert, [] { backgroundBoxUp = false; });
}

} // namespace

int showBox(const char* message, const char* caption, BoxStyle style, BoxButtons buttons)
{
    // A null caption or message becomes empty text.
    const Alert alert{caption ? caption : "", message ? message : "", getAlertStyle(style), buttonTitles(buttons)};
    if (!huemill::platform::isMainThread()) {
        showWithoutWaiting(alert);
        return static_cast<int>(BoxSelection::None);
    }
    return static_cast<int>(getSelection(huemill::platform::runAlert(alert), buttons));
}

void showBox(const char* message, const char* caption, BoxStyle style)
{
    showBox(message, caption, style, BoxButtons::OK);
}

void showMessage(std::string caption, std::string text)
{
    // This goes through showBox, so off the main thread it too returns without waiting for the box
    // to be dismissed.
    showBox(text.c_str(), caption.c_str(), BoxStyle::Error);
}
