#pragma once
// The host's own events while a plug-in's window waits for events.
//
// A plug-in that runs a window inside one of its actions blocks the host's interface thread in
// the toolkit's wait for events (glfwWaitEvents). A desktop host's user goes on clicking meanwhile,
// and the host delivers those actions from inside that wait, on the same thread. The test host has
// no user: a test queues steps instead, and the pump runs them on that thread, each time the
// window's loop waits. It also lets a test look at every frame a window finishes, before it is
// shown (its back buffer still holds it).
//
// The pump takes the place of GLFW's glfwWaitEvents and glfwSwapBuffers in the process (the
// executable exports its own; link huemill_event_pump) and calls GLFW's own after its work.

#include <functional>

struct GLFWwindow;

namespace testhost {

// A step answers true when it is done; false runs it again at the next wait.
using EventStep = std::function<bool()>;

// Steps run in order, one per wait, before GLFW waits.
void queueEventStep(EventStep step);
void clearEventSteps();
bool eventStepsDone();
// How often the loop has waited since the process began.
long eventWaits();

// Called with the window of every frame drawn, before its buffers are swapped; empty: none.
void setFrameWatcher(std::function<void(GLFWwindow*)> watcher);

}  // namespace testhost
