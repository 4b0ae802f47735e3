// A name swapped between a regular file and a FIFO while the reader opens it: the FIFO is never
// opened. Opening a FIFO or device can have effects of its own, so refusing it afterwards is too
// late. The kernel tells each real opening of the FIFO through inotify, queued within the open
// call itself, so no waiting is needed to see one.
#include "support/RegularFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdio.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>
#include <thread>

#include "tests/testutil/InotifyEvents.h"
#include "tests/testutil/ScratchDir.h"

namespace {

// Whether the file was opened since the last look (or the queue overflowed). The kernel merges
// repeated events, so a count would tell no more.
bool wasOpened(InotifyEvents& watch)
{
    bool seen = false;
    for (const InotifyEvents::Event& event : watch.take())
        seen = seen || (event.mask & (IN_OPEN | IN_Q_OVERFLOW)) != 0;
    return seen;
}

TEST(RegularFileReader, NameSwappedWithAFifoNeverOpensTheFifo)
{
    ScratchDir dir;
    const std::string name = dir.file("swapped.cube"), other = dir.file("fifo");
    const std::string table = "LUT_3D_SIZE 2\n";
    writeFile(name, table);
    ASSERT_EQ(::mkfifo(other.c_str(), 0600), 0);
    InotifyEvents fifo(other, IN_OPEN);
    ASSERT_TRUE(fifo.watching()) << std::strerror(errno);

    // Only a real opening may count: kernels before 6.5 also report a look by O_PATH.
    const int looked = ::open(other.c_str(), O_PATH | O_CLOEXEC);
    ASSERT_GE(looked, 0);
    ::close(looked);
    if (wasOpened(fifo))
        GTEST_SKIP() << "this kernel reports O_PATH lookups as openings";
    const int opened = ::open(other.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(opened, 0);
    ::close(opened);
    ASSERT_TRUE(wasOpened(fifo));
    for (int swap = 0; swap < 2; ++swap)
        if (::renameat2(AT_FDCWD, name.c_str(), AT_FDCWD, other.c_str(), RENAME_EXCHANGE) != 0)
            GTEST_SKIP() << "names cannot be exchanged here: " << std::strerror(errno);

    const int tries = 200000;
    std::atomic<bool> reading{true};
    std::atomic<int> swapError{0};
    std::thread swapper([&] {
        for (int i = 0; i < tries && reading.load(std::memory_order_relaxed); ++i)
            if (::renameat2(AT_FDCWD, name.c_str(), AT_FDCWD, other.c_str(), RENAME_EXCHANGE) != 0) {
                swapError = errno;
                return;
            }
    });
    int otherContent = 0;
    for (int i = 0; i < tries; ++i) {
        RegularFileReader reader(name);
        char piece[64];
        if (reader.isOpen() && std::string(piece, reader.read(piece, sizeof piece)) != table)
            ++otherContent;
    }
    reading = false;
    swapper.join();

    EXPECT_EQ(swapError.load(), 0) << std::strerror(swapError.load());
    EXPECT_FALSE(wasOpened(fifo));
    EXPECT_EQ(otherContent, 0);
}

}  // namespace
