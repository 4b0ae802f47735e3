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

#include "tests/testutil/ScratchDir.h"

namespace {

// IN_OPEN events of one file, whatever name it has by then.
class OpeningWatch {
public:
    explicit OpeningWatch(const std::string& path)
        : fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (fd >= 0 && ::inotify_add_watch(fd, path.c_str(), IN_OPEN) < 0) {
            ::close(fd);
            fd = -1;
        }
    }
    ~OpeningWatch()
    {
        if (fd >= 0)
            ::close(fd);
    }
    OpeningWatch(const OpeningWatch&) = delete;
    OpeningWatch& operator=(const OpeningWatch&) = delete;

    bool watching() const { return fd >= 0; }

    // Whether the file was opened since the last call (or the queue overflowed). The kernel
    // merges repeated events, so a count would tell no more.
    bool opened()
    {
        alignas(inotify_event) char buffer[4096];
        bool seen = false;
        for (;;) {
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got <= 0)
                return seen;
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                seen = seen || (event->mask & (IN_OPEN | IN_Q_OVERFLOW)) != 0;
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
    }

private:
    int fd;
};

TEST(RegularFileReader, NameSwappedWithAFifoNeverOpensTheFifo)
{
    ScratchDir dir;
    const std::string name = dir.file("swapped.cube"), other = dir.file("fifo");
    const std::string table = "LUT_3D_SIZE 2\n";
    writeFile(name, table);
    ASSERT_EQ(::mkfifo(other.c_str(), 0600), 0);
    OpeningWatch fifo(other);
    ASSERT_TRUE(fifo.watching()) << std::strerror(errno);

    // Only a real opening may count: kernels before 6.5 also report a look by O_PATH.
    const int looked = ::open(other.c_str(), O_PATH | O_CLOEXEC);
    ASSERT_GE(looked, 0);
    ::close(looked);
    if (fifo.opened())
        GTEST_SKIP() << "this kernel reports O_PATH lookups as openings";
    const int opened = ::open(other.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(opened, 0);
    ::close(opened);
    ASSERT_TRUE(fifo.opened());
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
    EXPECT_FALSE(fifo.opened());
    EXPECT_EQ(otherContent, 0);
}

}  // namespace
