#include "manager/OrderedWork.h"
#include "tests/testutil/WaitUntil.h"
#include "tests/testutil/FinishesInTime.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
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
    ASSERT_TRUE(waitUntil([&] { return begun >= 5; }));
    // Nothing taken: the workers wait at 5 items.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(begun.load(), 5u);
    takeAll(work, [](std::size_t) {});
    EXPECT_EQ(begun.load(), 100u);
}

// What stuck items share with the test: a gate they wait at, as a read of a share whose server
// went away waits. Owned by the work, so it outlives the test's scope if it must.
struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    std::size_t waiting = 0;
    std::size_t passed = 0;
    bool open = false;

    void wait() {
        std::unique_lock<std::mutex> hold(mutex);
        ++waiting;
        changed.notify_all();
        changed.wait(hold, [&] { return open; });
        ++passed;
        changed.notify_all();
    }
    template <class Predicate>
    bool until(Predicate predicate) {
        std::unique_lock<std::mutex> hold(mutex);
        return changed.wait_for(hold, std::chrono::seconds(60), [&] { return predicate(*this); });
    }
    void release() {
        std::lock_guard<std::mutex> hold(mutex);
        open = true;
        changed.notify_all();
    }
};

// Tells when the work (and all it holds) is gone: the last worker has ended.
struct GoneSignal {
    std::shared_ptr<std::promise<void>> gone = std::make_shared<std::promise<void>>();
    ~GoneSignal() {
        if (gone)
            gone->set_value();
    }
    GoneSignal() = default;
    GoneSignal(GoneSignal&& other) noexcept : gone(std::move(other.gone)) {}
    GoneSignal(const GoneSignal& other) = delete;
};

TEST(OrderedWork, StoppingNeverWaitsForItemsInWorkAndDropsTheirResults) {
    // Stopped by stop() and by destruction alike.
    for (const bool destroy : {false, true}) {
        auto gate = std::make_shared<Gate>();
        auto begun = std::make_shared<std::atomic<std::size_t>>(0);
        auto readyCalls = std::make_shared<std::atomic<int>>(0);
        GoneSignal signal;
        std::future<void> workGone = signal.gone->get_future();
        auto work = std::make_unique<OrderedWork>(
            1000, 2, 1000,
            [gate, begun, keep = std::make_shared<GoneSignal>(std::move(signal))](std::size_t) {
                ++*begun;
                gate->wait();
            },
            [readyCalls] { ++*readyCalls; });
        ASSERT_TRUE(gate->until([](Gate& g) { return g.waiting == 2; }));

        finishesInTime([&] {
            if (destroy)
                work.reset();
            else
                work->stop();
        });
        // Returned while both items still wait.
        {
            std::lock_guard<std::mutex> hold(gate->mutex);
            EXPECT_EQ(gate->passed, 0u) << destroy;
        }
        gate->release();
        ASSERT_TRUE(gate->until([](Gate& g) { return g.passed == 2; }));
        if (work) {
            // Finished after the stop: dropped, never taken.
            EXPECT_FALSE(work->take([](std::size_t) { ADD_FAILURE() << "a dropped item was taken"; }));
            EXPECT_FALSE(work->nextFinished());
            work.reset();
        }
        // The workers end once their items are through, nothing else begins, and what the work
        // holds goes with the last of them.
        ASSERT_EQ(workGone.wait_for(std::chrono::seconds(60)), std::future_status::ready) << destroy;
        EXPECT_EQ(begun->load(), 2u) << destroy;
        // No wake-up for what was dropped.
        EXPECT_EQ(readyCalls->load(), 0) << destroy;
    }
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
