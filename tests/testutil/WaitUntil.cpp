#include "tests/testutil/WaitUntil.h"

#include <chrono>
#include <thread>

bool waitUntil(const std::function<bool()>& done, int seconds)
{
    for (int i = 0; i < seconds * 100; ++i) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}
