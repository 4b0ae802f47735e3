#include "manager/OrderedWork.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <stdexcept>
#include <vector>

namespace {

TEST(OrderedWork, EveryItemIsDoneInOrderOnTheCallingThread) {
    for (const unsigned threads : {1u, 3u, 8u}) {
        std::vector<int> squares(40, -1);
        std::vector<std::size_t> doneOrder;
        const std::thread::id caller = std::this_thread::get_id();
        runInOrder(
            squares.size(), threads, [&](std::size_t i) { squares[i] = int(i * i); },
            [&](std::size_t i) {
                EXPECT_EQ(std::this_thread::get_id(), caller);
                EXPECT_EQ(squares[i], int(i * i));  // its work is visible
                doneOrder.push_back(i);
            });
        ASSERT_EQ(doneOrder.size(), squares.size()) << threads;
        for (std::size_t i = 0; i < doneOrder.size(); ++i)
            EXPECT_EQ(doneOrder[i], i);
    }
    runInOrder(0, 4, [](std::size_t) { FAIL(); }, [](std::size_t) { FAIL(); });
}

TEST(OrderedWork, AFailureLeavesAtItsTurnAfterTheItemsBeforeIt) {
    std::vector<std::size_t> done;
    std::atomic<int> worked{0};
    EXPECT_THROW(runInOrder(
                     20, 4,
                     [&](std::size_t i) {
                         ++worked;
                         if (i == 5)
                             throw std::runtime_error("unreadable");
                     },
                     [&](std::size_t i) { done.push_back(i); }),
                 std::runtime_error);
    EXPECT_EQ(done, (std::vector<std::size_t>{0, 1, 2, 3, 4}));
    EXPECT_GE(worked.load(), 6);
}

}  // namespace
