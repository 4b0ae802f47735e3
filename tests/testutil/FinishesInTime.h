#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <memory>
#include <thread>

// Runs work on a thread of its own and returns its result. Work that has not ended after
// `seconds` (stuck in a call that waits for ever) fails the test and ends the test program,
// which could neither go on nor join the thread. The bound only keeps a broken test from
// hanging: it is generous.
template <class Work>
auto finishesInTime(Work work, int seconds = 60) -> decltype(work())
{
    using Result = decltype(work());
    auto task = std::make_shared<std::packaged_task<Result()>>(std::move(work));
    std::future<Result> result = task->get_future();
    std::thread([task] { (*task)(); }).detach();
    if (result.wait_for(std::chrono::seconds(seconds)) != std::future_status::ready) {
        ADD_FAILURE() << "still running after " << seconds << " s";
        std::_Exit(1);
    }
    return result.get();
}
