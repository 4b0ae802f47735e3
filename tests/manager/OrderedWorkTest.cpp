#include "manager/OrderedWork.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// Takes until every item is taken, or fails after a generous deadline.
void takeAll(OrderedWork& work, const std::function<void(std::size_t)>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!work.take(done)) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline);
        std::this_thread::yield();
    }
}

TEST(OrderedWork, EveryItemIsTakenInOrderOnTheCallingThread) {
    for (const unsigned threads : {1u, 3u, 8u}) {
        std::vector<int> squares(40, -1);
        std::vector<std::size_t> doneOrder;
        const std::thread::id caller = std::this_thread::get_id();
        std::atomic<int> readyCalls{0};
        OrderedWork work(
            squares.size(), threads, 2, [&](std::size_t i) { squares[i] = int(i * i); },
            [&] { ++readyCalls; });
        takeAll(work, [&](std::size_t i) {
            EXPECT_EQ(std::this_thread::get_id(), caller);
            EXPECT_EQ(squares[i], int(i * i));  // its work is visible
            doneOrder.push_back(i);
        });
        ASSERT_EQ(doneOrder.size(), squares.size()) << threads;
        for (std::size_t i = 0; i < doneOrder.size(); ++i)
            EXPECT_EQ(doneOrder[i], i);
        EXPECT_GE(readyCalls.load(), 1);
    }
    OrderedWork none(0, 4, 4, [](std::size_t) { FAIL(); }, nullptr);
    EXPECT_TRUE(none.take([](std::size_t) { FAIL(); }));
}

TEST(OrderedWork, NoItemBeginsMoreThanAheadPastTheFirstNotTaken) {
    std::atomic<std::size_t> begun{0};
    OrderedWork work(100, 8, 5, [&](std::size_t) { ++begun; }, nullptr);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < deadline && begun < 5)
        std::this_thread::yield();
    // Nothing taken: the workers wait at 5 items.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(begun.load(), 5u);
    takeAll(work, [](std::size_t) {});
    EXPECT_EQ(begun.load(), 100u);
}

TEST(OrderedWork, StoppingDropsTheItemsNotBegun) {
    std::atomic<std::size_t> begun{0};
    std::atomic<bool> release{false};
    OrderedWork work(
        1000, 2, 1000,
        [&](std::size_t) {
            ++begun;
            while (!release)
                std::this_thread::yield();
        },
        nullptr);
    while (begun < 2)
        std::this_thread::yield();
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        release = true;
    });
    work.stop();  // returns once the two items in work have finished
    releaser.join();
    EXPECT_LT(begun.load(), 1000u);
    EXPECT_FALSE(work.take([](std::size_t) {}));
}

TEST(OrderedWork, AFailureLeavesAtItsTurnAfterTheItemsBeforeIt) {
    std::vector<std::size_t> done;
    OrderedWork work(
        20, 4, 20,
        [&](std::size_t i) {
            if (i == 5)
                throw std::runtime_error("unreadable");
        },
        nullptr);
    EXPECT_THROW(takeAll(work, [&](std::size_t i) { done.push_back(i); }), std::runtime_error);
    EXPECT_EQ(done, (std::vector<std::size_t>{0, 1, 2, 3, 4}));
}

}  // namespace
