#pragma once

#include <functional>
#include <string>
#include <thread>

// The kernel asks before every read of one file, and the read waits inside read() until it is
// answered: fanotify's access permission events, which need CAP_SYS_ADMIN (available() is false
// without). A denied read fails with EPERM, as a read from a share whose server went away fails.
class ReadPermissions {
public:
    // onRead gets each read's question on a thread of its own; it answers now or keeps the
    // question to answer later.
    ReadPermissions(const std::string& path, std::function<void(int question)> onRead);
    // Stops asking; reads whose question is still open then go on.
    ~ReadPermissions();
    ReadPermissions(const ReadPermissions&) = delete;
    ReadPermissions& operator=(const ReadPermissions&) = delete;

    bool available() const { return fanotify >= 0; }
    void answer(int question, bool allow);

private:
    void listen();

    int fanotify = -1;
    int wake[2] = {-1, -1};
    std::function<void(int)> onRead;
    std::thread listening;
};
