#pragma once

struct _XDisplay;

// A connection of this process to the display, held for the life of the object, as a desktop
// session always holds some: the X server resets when its last client leaves and refuses new
// connections meanwhile.
class DisplayConnection
{
public:
    DisplayConnection();
    ~DisplayConnection();
    DisplayConnection(const DisplayConnection&) = delete;
    DisplayConnection& operator=(const DisplayConnection&) = delete;

    bool connected() const { return display != nullptr; }
    // Top-level windows on the display that this process made (by their _NET_WM_PID), whatever
    // toolkit made them; -1 without a connection.
    int windowsOfThisProcess() const;

private:
    _XDisplay* display;
};
