#include "platform/DisplayErrors.h"

#include <X11/Xlib.h>

#include <atomic>

// The toolkit's X connection (GLFW's), null before it is opened.
extern "C" Display* glfwGetX11Display(void);

namespace huemill {
namespace platform {

namespace {

std::atomic<Display*> watched{nullptr};
std::atomic<bool> failed{false};
std::atomic<bool> lost{false};
// The handlers found by the first catch, put back by the release; null while none is caught.
XErrorHandler previousError = nullptr;
XIOErrorHandler previousIOError = nullptr;

int onError(Display* display, XErrorEvent* event)
{
    if (display == watched.load()) {
        failed = true;
        return 0;
    }
    return previousError ? previousError(display, event) : 0;
}

int onIOError(Display* display)
{
    if (display == watched.load()) {
        failed = true;
        lost = true;
        return 0;
    }
    return previousIOError ? previousIOError(display) : 0;
}

// Xlib ends the process after a lost connection unless this returns: the connection stays
// unusable, the process goes on.
void onLostConnection(Display*, void*) {}

} // namespace

void catchDisplayErrors()
{
    Display* display = glfwGetX11Display();
    if (!display)
        return;
    watched = display;
    failed = false;
    lost = false;
    const XErrorHandler before = XSetErrorHandler(onError);
    if (!previousError) {
        previousError = before;
        previousIOError = XSetIOErrorHandler(onIOError);
    }
    XSetIOErrorExitHandler(display, onLostConnection, nullptr);
}

void releaseDisplayErrors()
{
    if (!previousError)
        return;
    XSetErrorHandler(previousError);
    XSetIOErrorHandler(previousIOError);
    previousError = nullptr;
    previousIOError = nullptr;
    watched = nullptr;
    failed = false;
    lost = false;
}

bool displayFailed()
{
    return failed;
}

bool displayLost()
{
    return lost;
}

} // namespace platform
} // namespace huemill
