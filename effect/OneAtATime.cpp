#include "effect/OneAtATime.h"

void OneAtATime::run(Job job)
{
    if (!job)
        return;  // an empty job would read as the end of the queue
    {
        std::lock_guard<std::mutex> hold(queueMutex);
        queue.push_back(std::move(job));
        if (running)
            return;  // the thread running a job runs this one next
        running = true;
    }
    while (Job queued = next()) {
        try {
            queued();
        } catch (...) {
            // Its owner has told what went wrong; the jobs queued behind it are not its to drop.
        }
    }
}

OneAtATime::Job OneAtATime::next()
{
    std::lock_guard<std::mutex> hold(queueMutex);
    if (queue.empty()) {
        // Given up under the same lock that queues: a job handed in later finds nobody running.
        running = false;
        return nullptr;
    }
    Job job = std::move(queue.front());
    queue.pop_front();
    return job;
}
