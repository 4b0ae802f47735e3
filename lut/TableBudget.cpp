/*
 * Counts table bytes under one mutex. acquire adds a table's bytes, waiting on the condition
 * variable while they do not fit, and the Room's deleter calls giveBack to subtract them and wake
 * waiters; wake and cancel let waiters see a set give-up flag.
 */
#include "lut/TableBudget.h"

#include <algorithm>

TableBudget::Room TableBudget::acquire(std::size_t bytes, const std::atomic<bool>& giveUp)
{
    // A request larger than the whole budget could never fit, so it fails at once instead of
    // waiting forever.
    if (bytes > capacity)
        return nullptr;
    {
        std::unique_lock<std::mutex> hold(mutex);
        const auto fitsOrGivesUp = [&] { return giveUp.load() || capacity - inUse >= bytes; };
        if (!fitsOrGivesUp()) {
            ++waiters;
            changed.wait(hold, fitsOrGivesUp);
            --waiters;
        }
        // Checked after the wait: a flag set while room also appeared still takes nothing.
        if (giveUp.load())
            return nullptr;
        inUse += bytes;
        most = std::max(most, inUse);
    }
    // The deleter gives the bytes back; the pointer itself is only a handle.
    return Room(this, [bytes](TableBudget* budget) { budget->giveBack(bytes); });
}

void TableBudget::giveBack(std::size_t bytes)
{
    {
        std::lock_guard<std::mutex> hold(mutex);
        inUse -= bytes;
    }
    // All waiters are woken, since each asks for its own size and any of them may now fit.
    changed.notify_all();
}

void TableBudget::wake()
{
    // Taking the lock orders the flag before any waiter's next look at it.
    { std::lock_guard<std::mutex> hold(mutex); }
    changed.notify_all();
}

std::size_t TableBudget::taken() const
{
    std::lock_guard<std::mutex> hold(mutex);
    return inUse;
}

std::size_t TableBudget::peak() const
{
    std::lock_guard<std::mutex> hold(mutex);
    return most;
}

std::size_t TableBudget::waiting() const
{
    std::lock_guard<std::mutex> hold(mutex);
    return waiters;
}

void BudgetedReads::cancel()
{
    stop = true;
    budget.wake();
}
