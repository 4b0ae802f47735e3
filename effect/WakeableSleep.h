#pragma once
// A sleep that another thread can cut short for good: once woken, every sleep returns at once.
// The watcher thread sleeps between its polls on one, so that destroying its instance does not
// wait out the poll interval.

#include <chrono>
#include <condition_variable>
#include <mutex>

class WakeableSleep {
public:
    // Sleeps for duration unless woken; false once woken.
    bool sleepFor(std::chrono::milliseconds duration)
    {
        std::unique_lock<std::mutex> hold(mutex);
        return !wakeUp.wait_for(hold, duration, [this] { return woken; });
    }

    void wake()
    {
        {
            std::lock_guard<std::mutex> hold(mutex);
            woken = true;
        }
        wakeUp.notify_all();
    }

private:
    std::mutex mutex;
    std::condition_variable wakeUp;
    bool woken = false;
};
