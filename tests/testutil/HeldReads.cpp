#include "tests/testutil/HeldReads.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/fanotify.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

HeldReads::HeldReads(const std::string& path)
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
    answering = std::thread(&HeldReads::answer, this);
}

HeldReads::~HeldReads()
{
    if (fanotify < 0)
        return;
    release();
    (void)!::write(wake[1], "", 1);
    answering.join();
    // Closing the group lets any read still waiting go.
    ::close(fanotify);
    ::close(wake[0]);
    ::close(wake[1]);
}

void HeldReads::allow(int eventFd)
{
    fanotify_response response{};
    response.fd = eventFd;
    response.response = FAN_ALLOW;
    (void)!::write(fanotify, &response, sizeof response);
    ::close(eventFd);
}

void HeldReads::answer()
{
    alignas(fanotify_event_metadata) char buffer[4096];
    for (;;) {
        pollfd fds[2] = {{fanotify, POLLIN, 0}, {wake[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0 && errno != EINTR)
            return;
        if (fds[1].revents)
            return;
        if (!(fds[0].revents & POLLIN))
            continue;
        const ssize_t got = ::read(fanotify, buffer, sizeof buffer);
        if (got <= 0)
            continue;
        auto* event = reinterpret_cast<fanotify_event_metadata*>(buffer);
        for (ssize_t left = got; FAN_EVENT_OK(event, left); event = FAN_EVENT_NEXT(event, left)) {
            if (event->fd < 0)
                continue;
            std::lock_guard<std::mutex> hold(mutex);
            ++begun;
            if (released) {
                allow(event->fd);
            } else {
                held.push_back(event->fd);
                changed.notify_all();
            }
        }
    }
}

bool HeldReads::holding()
{
    std::lock_guard<std::mutex> hold(mutex);
    return !held.empty();
}

bool HeldReads::waitForHeldRead(int seconds)
{
    std::unique_lock<std::mutex> hold(mutex);
    return changed.wait_for(hold, std::chrono::seconds(seconds), [&] { return !held.empty(); });
}

std::size_t HeldReads::reads()
{
    std::lock_guard<std::mutex> hold(mutex);
    return begun;
}

void HeldReads::release()
{
    std::lock_guard<std::mutex> hold(mutex);
    released = true;
    for (const int eventFd : held)
        allow(eventFd);
    held.clear();
}
