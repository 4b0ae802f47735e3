/*
 * Tests TableBudget, which hands out room counted in bytes. acquire returns a Room at once when it
 * fits, blocks while it does not, and fails at once for more than the whole budget; the room goes
 * back when the last copy of a Room is reset. BudgetedReads draws on a budget: cancel makes its
 * waiting acquires return empty and its later ones fail, while other BudgetedReads on the same
 * budget go on waiting. Lut::loadFromFile, given BudgetedReads, holds lutTableBytes of the budget
 * for as long as any Lut copy shares the table.
 */
#include "lut/TableBudget.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "lut/Lut.h"
#include "tests/testutil/ScratchDir.h"
#include "tests/testutil/WaitUntil.h"

namespace {

// Room taken on a thread of its own, as a listing's worker takes it. A test declares the room that
// keeps it waiting after it, so that a failed test gives the room back before joining it.
class Acquirer {
public:
    // The thread stores room before setting returned, so a test that loads returned as true reads
    // a finished room.
    explicit Acquirer(std::function<TableBudget::Room()> take)
        : thread([take = std::move(take), this] {
              room = take();
              returned = true;
          }) {}
    // Joining blocks until the acquire returns, so the room it waits for must be given back first;
    // each test declares its held room after the Acquirer, so that room is destroyed first.
    ~Acquirer() { thread.join(); }

    TableBudget::Room room;
    std::atomic<bool> returned{false};

private:
    std::thread thread;
};

TEST(TableBudget, RoomThatFitsIsTakenAtOnceAndGivenBackByItsLastCopy) {
    TableBudget budget(100);
    const std::atomic<bool> keepOn{false};
    TableBudget::Room first = budget.acquire(60, keepOn);
    ASSERT_TRUE(first);
    TableBudget::Room second = budget.acquire(40, keepOn);
    ASSERT_TRUE(second);
    EXPECT_EQ(budget.taken(), 100u);
    // A copy shares the room with first: resetting first alone leaves all 100 bytes taken.
    TableBudget::Room copy = first;
    first.reset();
    EXPECT_EQ(budget.taken(), 100u);
    copy.reset();
    second.reset();
    EXPECT_EQ(budget.taken(), 0u);
    // peak keeps the highest amount taken, here 60 + 40.
    EXPECT_EQ(budget.peak(), 100u);
    EXPECT_EQ(budget.waiting(), 0u);
}

TEST(TableBudget, MoreThanTheWholeBudgetNeverFits) {
    TableBudget budget(100);
    const std::atomic<bool> keepOn{false};
    // 101 can never fit in 100, so acquire fails at once instead of blocking this thread.
    EXPECT_FALSE(budget.acquire(101, keepOn));
    EXPECT_EQ(budget.taken(), 0u);
}

TEST(TableBudget, AWaitingAcquireTakesTheRoomOnceItIsGivenBack) {
    TableBudget budget(100);
    const std::atomic<bool> keepOn{false};
    std::optional<Acquirer> waiting;
    TableBudget::Room held = budget.acquire(70, keepOn);
    waiting.emplace([&] { return budget.acquire(50, keepOn); });
    // waitUntil polls until the other thread's acquire is counted as waiting, so the reset below
    // happens while it is blocked.
    ASSERT_TRUE(waitUntil([&] { return budget.waiting() == 1; }));
    EXPECT_FALSE(waiting->returned);
    held.reset();
    ASSERT_TRUE(waitUntil([&] { return waiting->returned.load(); }));
    EXPECT_TRUE(waiting->room);
    EXPECT_EQ(budget.taken(), 50u);
    // peak is 70, not 120, because the 50 was taken only after the 70 was given back.
    EXPECT_EQ(budget.peak(), 70u);
}

TEST(TableBudget, CancelledReadsWaitingForRoomReturnWithoutIt) {
    TableBudget budget(100);
    const std::atomic<bool> keepOn{false};
    BudgetedReads reads(budget);
    BudgetedReads others(budget);
    std::optional<Acquirer> cancelled, other;
    TableBudget::Room held = budget.acquire(100, keepOn);
    cancelled.emplace([&] { return reads.room(10); });
    other.emplace([&] { return others.room(10); });
    ASSERT_TRUE(waitUntil([&] { return budget.waiting() == 2; }));
    reads.cancel();
    ASSERT_TRUE(waitUntil([&] { return cancelled->returned.load(); }));
    EXPECT_FALSE(cancelled->room);
    // Only the reads cancelled give up.
    EXPECT_EQ(budget.waiting(), 1u);
    EXPECT_FALSE(other->returned);
    // Once cancelled, reads fails at once even though the budget is still full, instead of
    // waiting.
    EXPECT_FALSE(reads.room(10));
    held.reset();
    ASSERT_TRUE(waitUntil([&] { return other->returned.load(); }));
    EXPECT_TRUE(other->room);
}

class BudgetedLutFile : public ::testing::TestWithParam<int> {
protected:
    // A .cube or .3dl of edge 6 (the .3dl's least), entries all different.
    std::string write()
    {
        const int n = 6;
        std::string text;
        if (GetParam() == 0) {
            text = "LUT_3D_SIZE 6\n";
        } else {
            // The .3dl mesh line: 0 200 400 600 800 1000.
            for (int v = 0; v < n; ++v)
                text += std::to_string(v * 200) + (v + 1 < n ? " " : "\n");
        }
        for (int i = 0; i < n * n * n; ++i)
            text += std::to_string(i) + " " + std::to_string(i % 7) + " " + std::to_string(i % 11) + "\n";
        const std::string path = dir.file(GetParam() == 0 ? "look.cube" : "look.3dl");
        writeFile(path, text);
        return path;
    }

    ScratchDir dir;
};

TEST_P(BudgetedLutFile, ReadsTheSameTableHoldingItsBytesUntilTheLastLutDropsIt) {
    const std::string path = write();
    std::string blob;
    const Lut plain = Lut::loadFromFile(path, blob, true, GetParam());
    ASSERT_EQ(plain.getDimSize(), 6);

    // A budget of exactly one edge-6 table, so this read fits only if it takes no more than that.
    TableBudget budget(lutTableBytes(6));
    BudgetedReads reads(budget);
    Lut budgeted = Lut::loadFromFile(path, blob, true, GetParam(), &reads);
    ASSERT_EQ(budgeted.getDimSize(), 6);
    EXPECT_EQ(std::memcmp(budgeted.getData(), plain.getData(), lutTableBytes(6)), 0);
    EXPECT_EQ(budgeted.getFilePath(), plain.getFilePath());
    EXPECT_EQ(budget.taken(), lutTableBytes(6));

    // The copy shares the room: dropping budgeted leaves it taken until copy goes too.
    Lut copy = budgeted;
    budgeted = Lut();
    EXPECT_EQ(budget.taken(), lutTableBytes(6));
    copy = Lut();
    EXPECT_EQ(budget.taken(), 0u);
}

TEST_P(BudgetedLutFile, CancelledReadsGiveTheEmptyLut) {
    const std::string path = write();
    TableBudget budget(lutTableBytes(6));
    BudgetedReads reads(budget);
    reads.cancel();
    std::string blob;
    const Lut lut = Lut::loadFromFile(path, blob, true, GetParam(), &reads);
    EXPECT_EQ(lut.getDimSize(), 0);
    EXPECT_EQ(lut.getData(), nullptr);
    // peak 0 shows the cancelled read never took any room.
    EXPECT_EQ(budget.peak(), 0u);
}

INSTANTIATE_TEST_SUITE_P(CubeAnd3dl, BudgetedLutFile, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "cube" : "threeDL"; });

}  // namespace
