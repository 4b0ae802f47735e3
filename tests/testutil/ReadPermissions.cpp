/*
 * Opens a content-class fanotify group, marks one path for access-permission events, and runs a
 * listener thread that hands each event's descriptor to onRead. answer() writes the verdict back
 * and closes that descriptor. A pipe wakes the listener, so the destructor can join it before
 * closing the group.
 */
#include "tests/testutil/ReadPermissions.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/fanotify.h>
#include <unistd.h>

#include <cerrno>

ReadPermissions::ReadPermissions(const std::string& path, std::function<void(int)> onRead)
    : onRead(std::move(onRead))
{
    const int fd = ::fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC, O_RDONLY | O_LARGEFILE);
    if (fd < 0)
        return;
    if (::fanotify_mark(fd, FAN_MARK_ADD, FAN_ACCESS_PERM, AT_FDCWD, path.c_str()) != 0 ||
        ::pipe2(wake, O_CLOEXEC) != 0) {
        ::close(fd);
        return;
    }
    fanotify = fd;
    listening = std::thread(&ReadPermissions::listen, this);
}

ReadPermissions::~ReadPermissions()
{
    if (fanotify < 0)
        return;
    (void)!::write(wake[1], "", 1);
    listening.join();
    // Closing the group lets any read still waiting go.
    ::close(fanotify);
    ::close(wake[0]);
    ::close(wake[1]);
}

void ReadPermissions::answer(int question, bool allow)
{
    fanotify_response response{};
    response.fd = question;
    response.response = allow ? FAN_ALLOW : FAN_DENY;
    (void)!::write(fanotify, &response, sizeof response);
    ::close(question);
}

void ReadPermissions::listen()
{
    alignas(fanotify_event_metadata) char buffer[4096];
    for (;;) {
        pollfd fds[2] = {{fanotify, POLLIN, 0}, {wake[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0 && errno != EINTR)
            return;
        // The wake pipe is checked before the group, so a stop request wins over pending events.
        if (fds[1].revents)
            return;
        if (!(fds[0].revents & POLLIN))
            continue;
        const ssize_t got = ::read(fanotify, buffer, sizeof buffer);
        if (got <= 0)
            continue;
        auto* event = reinterpret_cast<fanotify_event_metadata*>(buffer);
        // One read may bring several events; FAN_EVENT_OK stops at a short or truncated one.
        for (ssize_t left = got; FAN_EVENT_OK(event, left); event = FAN_EVENT_NEXT(event, left)) {
            if (event->fd >= 0)
                onRead(event->fd);
        }
    }
}
