/*
 * Keeps one State that the owner and the detached workers reach under a single mutex. Workers
 * claim item numbers from next and mark each item finished along with any exception it threw. The
 * owner's take then moves taken forward over finished items in order. The ahead window ties
 * claiming to taking, and stopping only sets a flag that waiting workers and take both check, so
 * nothing here ever joins a thread.
 */
#include "manager/OrderedWork.h"

#include "platform/ThreadName.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Shared by the owner and the workers: whoever ends last frees it.
struct OrderedWork::State {
    State(std::size_t count, std::size_t ahead, Work work, std::function<void()> ready,
          const char* threadName)
        : count(count), ahead(ahead), work(std::move(work)), ready(std::move(ready)),
          threadName(threadName ? threadName : ""), finished(count, 0), failures(count) {}

    const std::size_t count;
    const std::size_t ahead;
    const Work work;
    const std::function<void()> ready;
    const std::string threadName;
    std::mutex mutex;
    std::condition_variable changed;
    std::size_t next = 0;   // the next item a worker begins
    std::size_t taken = 0;  // the next item to take
    bool stopping = false;
    std::vector<char> finished;
    std::vector<std::exception_ptr> failures;
};

// ahead is raised to at least 1. With 0, the wait in workOn could never let an item begin and
// every worker would sleep forever.
OrderedWork::OrderedWork(std::size_t count, unsigned maxThreads, std::size_t ahead, Work work,
                         std::function<void()> ready, const char* threadName)
    : state(std::make_shared<State>(count, std::max<std::size_t>(1, ahead), std::move(work),
                                    std::move(ready), threadName)) {
    const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
    // hardware_concurrency may answer 0, hence the max. For example, count 100 on 8 hardware
    // threads with maxThreads 4 starts 4 workers, and count 0 starts none.
    const std::size_t threads = std::min<std::size_t>({count, hardware, std::max(1u, maxThreads)});
    try {
        for (std::size_t t = 0; t < threads; ++t)
            std::thread(&OrderedWork::workOn, state).detach();
    } catch (...) {
        // Each worker already started holds its own copy of the State pointer. Stopping makes it
        // return instead of waiting for an object whose constructor is failing.
        stop();
        throw;
    }
}

OrderedWork::~OrderedWork() {
    stop();
}

void OrderedWork::workOn(const std::shared_ptr<State>& state) {
    State& s = *state;
    if (!s.threadName.empty())
        huemill::platform::nameThisThread(s.threadName.c_str());
    for (;;) {
        std::size_t item;
        {
            std::unique_lock<std::mutex> hold(s.mutex);
            // An item begins only inside the window: with ahead 4 and taken 2, items up to 5 may
            // begin. Each step of take notifies, which reopens the window.
            s.changed.wait(hold, [&] { return s.stopping || s.next == s.count || s.next < s.taken + s.ahead; });
            if (s.stopping || s.next == s.count)
                return;
            item = s.next++;
        }
        std::exception_ptr failure;
        try {
            s.work(item);
        } catch (...) {
            failure = std::current_exception();
        }
        {
            std::lock_guard<std::mutex> hold(s.mutex);
            s.failures[item] = failure;
            s.finished[item] = 1;
            // Called under the lock, so that none runs once stop() has returned; it only wakes
            // the caller's thread.
            if (item == s.taken && !s.stopping && s.ready)
                s.ready();
        }
        s.changed.notify_all();
    }
}

bool OrderedWork::take(const std::function<void(std::size_t)>& done, std::size_t most) {
    State& s = *state;
    for (std::size_t n = 0;; ++n) {
        std::size_t item;
        std::exception_ptr failure;
        {
            std::lock_guard<std::mutex> hold(s.mutex);
            if (s.taken == s.count)
                return true;
            if (s.stopping || n == most || !s.finished[s.taken])
                return false;
            item = s.taken;
            failure = s.failures[item];
        }
        // The failure surfaces only at its own turn, so every finished item before it has already
        // gone to done.
        if (failure) {
            stop();
            std::rethrow_exception(failure);
        }
        // done runs outside the lock, so workers keep going meanwhile. taken moves only after done
        // returns, so a done that throws leaves the same item to be taken again by the next call.
        done(item);
        {
            std::lock_guard<std::mutex> hold(s.mutex);
            ++s.taken;
        }
        s.changed.notify_all();
    }
}

bool OrderedWork::nextFinished() {
    std::lock_guard<std::mutex> hold(state->mutex);
    return !state->stopping && state->taken < state->count && state->finished[state->taken];
}

void OrderedWork::stop() {
    {
        std::lock_guard<std::mutex> hold(state->mutex);
        // Waiting workers wake, see the flag and return. A worker inside work still stores its
        // result when it ends, but the flag keeps it from calling ready.
        state->stopping = true;
    }
    state->changed.notify_all();
}
