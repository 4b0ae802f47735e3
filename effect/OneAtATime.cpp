#include "effect/OneAtATime.h"

#include "effect/TurnIfFree.h"

void OneAtATime::run(Job job)
{
    {
        std::lock_guard<std::mutex> hold(queueMutex);
        queue.push_back(std::move(job));
    }
    // Whoever holds the turn looks at the queue again after giving it up: a job queued just
    // before that is run by one thread or the other, never by neither.
    do {
        TurnIfFree turn(running);
        if (!turn)
            return;
        while (Job queued = next()) {
            try {
                queued();
            } catch (...) {
                // Its owner has told what went wrong; the jobs queued behind it are not its to drop.
            }
        }
    } while (!idle());
}

OneAtATime::Job OneAtATime::next()
{
    std::lock_guard<std::mutex> hold(queueMutex);
    if (queue.empty())
        return nullptr;
    Job job = std::move(queue.front());
    queue.pop_front();
    return job;
}

bool OneAtATime::idle()
{
    std::lock_guard<std::mutex> hold(queueMutex);
    return queue.empty();
}
