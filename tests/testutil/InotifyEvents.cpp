/*
 * Opens a non-blocking inotify instance with one watch on path, and take() drains the events
 * queued so far. A failed init or watch leaves the descriptor at -1, so take() returns nothing.
 */
#include "tests/testutil/InotifyEvents.h"

#include <sys/inotify.h>
#include <unistd.h>

InotifyEvents::InotifyEvents(const std::string& path, uint32_t mask) : fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
    if (fd >= 0 && ::inotify_add_watch(fd, path.c_str(), mask) < 0) {
        ::close(fd);
        fd = -1;
    }
}

InotifyEvents::~InotifyEvents()
{
    if (fd >= 0)
        ::close(fd);
}

std::vector<InotifyEvents::Event> InotifyEvents::take()
{
    std::vector<Event> events;
    alignas(inotify_event) char buffer[4096];
    ssize_t got;
    // The descriptor is non-blocking, so read fails once the queue is empty and the loop ends
    // instead of waiting.
    while (fd >= 0 && (got = ::read(fd, buffer, sizeof buffer)) > 0) {
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            events.push_back({event->mask, event->len ? std::string(event->name) : std::string()});
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
    return events;
}
