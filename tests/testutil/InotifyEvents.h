#pragma once
// What the kernel tells through inotify about one file or folder. Events are queued within the
// call that causes them, so a test reads them right after that call, without waiting.

#include <cstdint>
#include <string>
#include <vector>

class InotifyEvents {
public:
    struct Event {
        uint32_t mask;
        std::string name;  // the entry's name in a watched folder; empty for the watched file
    };

    InotifyEvents(const std::string& path, uint32_t mask);
    ~InotifyEvents();
    InotifyEvents(const InotifyEvents&) = delete;
    InotifyEvents& operator=(const InotifyEvents&) = delete;

    bool watching() const { return fd >= 0; }
    // The events queued since the last call (an overflow comes as IN_Q_OVERFLOW).
    std::vector<Event> take();

private:
    int fd;
};
