/*
 * Keeps one Xlib display connection open for the object's life. It counts the direct children of
 * the root window whose _NET_WM_PID property equals this process id.
 */
#include "tests/testutil/ProcessWindows.h"

#include <unistd.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

bool madeBy(Display* display, Window window, Atom pidAtom, unsigned long pid)
{
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* value = nullptr;
    // Reads one 32-bit CARDINAL. Xlib hands format-32 items back as unsigned long, so the value is
    // read at that width. A missing property or one of another type does not match.
    const bool ours = XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                                         &items, &after, &value) == Success &&
                      value && items == 1 && format == 32 && *reinterpret_cast<unsigned long*>(value) == pid;
    if (value)
        XFree(value);
    return ours;
}

}  // namespace

DisplayConnection::DisplayConnection() : display(XOpenDisplay(nullptr)) {}

DisplayConnection::~DisplayConnection()
{
    if (display)
        XCloseDisplay(display);
}

int DisplayConnection::windowsOfThisProcess() const
{
    if (!display)
        return -1;
    // False lets XInternAtom create the atom when no client has made it yet.
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    int ours = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count; ++i)
            ours += madeBy(display, children[i], pidAtom, static_cast<unsigned long>(getpid()));
        // The children list is freed only when XQueryTree succeeded.
        XFree(children);
    }
    return ours;
}
