#pragma once
// Numbered items worked on by background threads while the caller's thread goes on, taken back on
// the caller's thread in item order as they finish. Stopping drops the items not begun yet.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class OrderedWork {
public:
    using Work = std::function<void(std::size_t)>;

    // Starts work(i) for i in 0..count−1 on worker threads (never more than the hardware runs at
    // once, at most maxThreads). No item is begun more than `ahead` items past the first one not
    // yet taken, so finished items never pile up. ready (may be empty) is called from a worker
    // each time the next item to take has finished.
    OrderedWork(std::size_t count, unsigned maxThreads, std::size_t ahead, Work work,
                std::function<void()> ready);
    // Stops.
    ~OrderedWork();
    OrderedWork(const OrderedWork&) = delete;
    OrderedWork& operator=(const OrderedWork&) = delete;

    // Calls done(i) on the calling thread for the items finished, in order, since the last call,
    // at most `most` of them, and answers whether every item has been taken. An exception of
    // work(i) leaves at i's turn, once the workers have stopped; items after it are not taken.
    bool take(const std::function<void(std::size_t)>& done, std::size_t most = SIZE_MAX);
    // Whether the next item to take has finished.
    bool nextFinished();
    // No further item is begun; returns when the items in work have finished. Workers look for
    // the stop between items only.
    void stop();

private:
    void workOn();

    const std::size_t count;
    const std::size_t ahead;
    const Work work;
    const std::function<void()> ready;
    std::mutex mutex;
    std::condition_variable changed;
    std::size_t next = 0;   // the next item a worker begins
    std::size_t taken = 0;  // the next item to take
    bool stopping = false;
    std::vector<char> finished;
    std::vector<std::exception_ptr> failures;
    std::vector<std::thread> workers;
};
