#pragma once
// The LUT Manager's blocking main loop, with its forced refresh and the synchronous repaint that
// event handlers use while they rebuild pages. These replace the stock nanogui::mainloop and
// nanogui::leave for windows of this toolkit.

#include <atomic>

struct GLFWwindow;

namespace nanogui::toolkit {

// Set while mainloop runs; clearing it ends the loop and its refresh thread.
extern std::atomic<bool> mainloop_active;
// Set while a drawing pass over the screens is in progress; guards against re-entry on the
// drawing thread.
extern bool draw;

// Runs the event loop until no visible screen is left (a screen whose window was asked to close
// is hidden, never destroyed), leave() is called or a drawing pass throws. With refresh > 0 a
// thread wakes the loop every `refresh` milliseconds. Returns at once when a loop already runs.
void mainloop(int refresh);

// One synchronous repaint of every visible screen; does nothing inside a drawing pass.
void drawall();

// The screens' page was replaced: the clicks the window system queued until now were given on
// the page before, and are dropped. Dropped are the rest of the events being handled and those of
// the loop's next wait for events (only that wait's, when the page was replaced in a drawing).
void pageReplaced();
// Clicks of the window system reach the screen of this GLFW window only when not dropped.
void guardClicks(GLFWwindow* window);

// Ends the running loop (it returns after its current wait).
void leave();
bool active();

}  // namespace nanogui::toolkit
