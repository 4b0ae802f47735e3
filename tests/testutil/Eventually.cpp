/*
 * Polls done() every 10 ms until it holds, giving up once a minute has passed.
 */
#include "tests/testutil/Eventually.h"

#include <chrono>
#include <thread>

bool eventually(const std::function<bool()>& done)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}
