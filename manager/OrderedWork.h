#pragma once
// Numbered items worked on by background threads while the caller's thread goes on, taken back on
// the caller's thread in item order as they finish. Stopping drops the items not begun yet and
// never waits for one in work: an item may be stuck in a read of a share that went away.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

class OrderedWork {
public:
    using Work = std::function<void(std::size_t)>;

    // Starts work(i) for i in 0..count−1 on worker threads (never more than the hardware runs at
    // once, at most maxThreads). No item is begun more than `ahead` items past the first one not
    // yet taken, so finished items never pile up. ready (may be empty) is called from a worker
    // each time the next item to take has finished, and never once stop() has returned; it must
    // not call back into this object.
    // The workers keep work (and whatever it holds) alive until the last of them ends, so work
    // must own what it uses, not refer to what the caller may destroy. threadName (may be null)
    // names the workers.
    OrderedWork(std::size_t count, unsigned maxThreads, std::size_t ahead, Work work,
                std::function<void()> ready, const char* threadName = nullptr);
    // Stops.
    ~OrderedWork();
    OrderedWork(const OrderedWork&) = delete;
    OrderedWork& operator=(const OrderedWork&) = delete;

    // Calls done(i) on the calling thread for the items finished, in order, since the last call,
    // at most `most` of them, and answers whether every item has been taken. An exception of
    // work(i) leaves at i's turn, once the work has stopped; items after it are not taken.
    bool take(const std::function<void(std::size_t)>& done, std::size_t most = SIZE_MAX);
    // Whether the next item to take has finished.
    bool nextFinished();
    // No further item is begun or taken, and ready is no longer called. Returns at once: items in
    // work finish on their own threads and their results are dropped.
    void stop();

private:
    struct State;
    static void workOn(const std::shared_ptr<State>& state);

    const std::shared_ptr<State> state;
};
