#include "manager/LocalListing.h"

#include "lut/Lut.h"
#include "manager/EntryMode.h"
#include "tests/testutil/HeldReads.h"
#include "tests/testutil/ScratchDir.h"
#include "tests/testutil/ThreadsNamed.h"
#include "tests/testutil/UnusualEntries.h"
#include "tests/testutil/WaitUntil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kLargest = kMaxLutDimSize;

CellFrame smallFrame() {
    std::vector<std::uint8_t> thumbnail(8 * 8 * 4);
    for (std::size_t i = 0; i < thumbnail.size(); ++i)
        thumbnail[i] = std::uint8_t(i * 7);
    return cellFrame(thumbnail.data(), false, 8, 8, 4);
}

std::size_t listingWorkers(std::size_t files) {
    return std::min<std::size_t>({files, 8, std::max(1u, std::thread::hardware_concurrency())});
}

bool listingWorkersEnded() {
    return threadsNamed("huemill-listing") == 0;
}

TEST(LocalListing, TinyFilesDeclaringTheLargestTableAreListedOneTableAtATime) {
    ASSERT_TRUE(waitUntil(listingWorkersEnded));
    ScratchDir dir;
    // Two are enough: their workers run at once, and each would hold a table of its own.
    std::vector<std::string> names = makeLutsDeclaringTables(dir.path(), 2, kLargest);
    writeFile(dir.file("small.cube"), "LUT_3D_SIZE 2\n0 0 0\n1 0 0\n0 1 0\n1 1 0\n0 0 1\n1 0 1\n0 1 1\n1 1 1\n");
    names.insert(names.begin() + 1, "small.cube");

    LocalListing listing(names, dir.path(), "/", smallFrame(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return listing.take([](std::size_t) {}, SIZE_MAX); }));

    // Every file is a LUT of its declared edge, so each gets its picture, in folder order.
    ASSERT_EQ(listing.entries().size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(listing.entries()[i].name, names[i]);
        EXPECT_NE(listing.entries()[i].mode, EntryFailed) << names[i];
        EXPECT_FALSE(listing.entries()[i].picture.empty()) << names[i];
    }
    const TableBudget& budget = LocalListing::tableBudget();
    EXPECT_LE(budget.peak(), budget.size());
    EXPECT_GE(budget.peak(), lutTableBytes(kLargest));
    EXPECT_LT(budget.peak(), 2 * lutTableBytes(kLargest)) << "two tables of the largest edge at once";
    EXPECT_TRUE(waitUntil([&] { return budget.taken() == 0; }));
}

// A worker that waits for room, the budget being taken elsewhere, returns as soon as its listing
// stops or is destroyed.
TEST(LocalListing, WorkersWaitingForRoomReturnWhenTheListingStops) {
    for (const bool destroy : {false, true}) {
        ASSERT_TRUE(waitUntil(listingWorkersEnded));
        TableBudget& budget = LocalListing::tableBudget();
        BudgetedReads elsewhere(budget);
        TableBudget::Room everything = elsewhere.room(budget.size());
        ASSERT_TRUE(everything);

        ScratchDir dir;
        const std::vector<std::string> names = makeLutsDeclaringTables(dir.path(), 4, kLargest);
        auto listing = std::make_unique<LocalListing>(names, dir.path(), "/", smallFrame(), nullptr);
        ASSERT_TRUE(waitUntil([&] { return budget.waiting() == listingWorkers(names.size()); }));
        if (destroy)
            listing.reset();
        else
            listing->stop();
        EXPECT_TRUE(waitUntil([&] { return budget.waiting() == 0 && listingWorkersEnded(); }))
            << (destroy ? "destroyed" : "stopped");
        EXPECT_EQ(budget.taken(), budget.size());
    }
}

// A worker held inside a read when its listing stops reads no further piece of the file.
TEST(LocalListing, AStoppedListingsWorkerReadsNoFurtherPiece) {
    ASSERT_TRUE(waitUntil(listingWorkersEnded));
    ScratchDir dir;
    // Far more than one piece of comment lines before a table.
    std::string text = "LUT_3D_SIZE 2\n";
    while (text.size() < (std::size_t(8) << 20))
        text += "# a comment line that a reader passes over, as it does in any LUT file\n";
    text += "0 0 0\n1 0 0\n0 1 0\n1 1 0\n0 0 1\n1 0 1\n0 1 1\n1 1 1\n";
    writeFile(dir.file("long.cube"), text);

    HeldReads held(dir.file("long.cube"));
    if (!held.available())
        GTEST_SKIP() << "holding a read needs fanotify (root)";
    LocalListing listing({"long.cube"}, dir.path(), "/", smallFrame(), nullptr);
    ASSERT_TRUE(held.waitForHeldRead());
    listing.stop();
    held.release();
    ASSERT_TRUE(waitUntil(listingWorkersEnded));
    EXPECT_EQ(held.reads(), 1u);
}

}  // namespace
