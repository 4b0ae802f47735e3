#pragma once

#include <deque>
#include <functional>
#include <mutex>

// Jobs that must not overlap and must not be lost, run without any thread waiting for another
// (the thread running a job may itself be waiting for the host, and the host for the caller): a
// job that finds another one running is queued, and the thread running that one runs it next.
// Jobs run in the order they were handed in.
class OneAtATime {
public:
    using Job = std::function<void()>;

    // Runs job here, or leaves it to the thread running another job. A job that throws is
    // abandoned; the ones after it still run.
    void run(Job job);

private:
    // The next job, or nothing; nothing also gives up the turn.
    Job next();

    std::mutex queueMutex;  // held only to hand a job in or out, and to take or give up the turn
    bool running = false;
    std::deque<Job> queue;
};
