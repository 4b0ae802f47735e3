#pragma once

#include <functional>
#include <string>
#include <vector>

// Modal alert boxes: AppKit's NSAlert on Apple; zenity elsewhere. Without a display or a way to
// show the box, it is written to standard error and the first button is the answer.
namespace huemill {
namespace platform {

enum class AlertStyle { Informational, Warning, Critical };

struct Alert {
    std::string caption;  // the headline
    std::string text;     // the informative text below it
    AlertStyle style = AlertStyle::Informational;
    std::vector<std::string> buttons;  // the first is the default
};

// First button's answer, as AppKit's runModal numbers them; the second is 1001.
constexpr int kFirstButton = 1000;

// Shows the alert and waits for an answer: kFirstButton + the index of the button pressed.
int runAlert(const Alert& alert);

// Shows the alert without waiting; done (when given) runs once it is dismissed, on another thread.
void postAlert(const Alert& alert, std::function<void()> done = {});

// Whether the calling thread is the process's main thread, where the host runs its interface.
bool isMainThread();

} // namespace platform
} // namespace huemill
