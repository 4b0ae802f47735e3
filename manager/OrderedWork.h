#pragma once
// Work on numbered items spread over worker threads, with what follows each item kept on the
// calling thread and in item order.

#include <cstddef>
#include <functional>

// Runs work(i) for every i in 0..count−1 on worker threads (never more than the hardware runs at
// once, at most maxThreads), and done(i) on the calling thread for i = 0, 1, ... as soon as work(i)
// has finished. An exception of work(i) or done(i) leaves by the calling thread at i's turn, once
// the workers have stopped; items after it are not done.
void runInOrder(std::size_t count, unsigned maxThreads, const std::function<void(std::size_t)>& work,
                const std::function<void(std::size_t)>& done);
