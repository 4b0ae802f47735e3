#include "tests/testutil/WaitUntil.h"

#include <chrono>
#include <thread>

bool waitUntil(const std::function<bool()>& done, int seconds)
{
    // Measured by the clock: on a loaded machine each sleep takes longer than it asks.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return done();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}
