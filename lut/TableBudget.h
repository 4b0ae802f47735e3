#pragma once
// The bytes of LUT tables that a group of reads (the LUT Manager's listings) may hold at once. A
// read takes its table's bytes before making the table and gives them back when the table is
// freed; one that finds no room waits until there is, or until its caller tells it to give up.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>

#include "support/LineReader.h"

class TableBudget {
public:
    explicit TableBudget(std::size_t bytes) : capacity(bytes) {}
    TableBudget(const TableBudget&) = delete;
    TableBudget& operator=(const TableBudget&) = delete;

    // Bytes taken from the budget, given back when the last copy is dropped. The budget must
    // outlive it.
    using Room = std::shared_ptr<const void>;

    // Takes `bytes` once they fit beside what is taken. Null when giveUp is set first (seen when
    // wake() is called after setting it) and for more bytes than the whole budget.
    Room acquire(std::size_t bytes, const std::atomic<bool>& giveUp);
    // Has every acquire() look at its flag again.
    void wake();

    std::size_t size() const { return capacity; }
    // For tests: bytes taken now, the most ever taken at once, acquire() calls waiting now.
    std::size_t taken() const;
    std::size_t peak() const;
    std::size_t waiting() const;

private:
    void giveBack(std::size_t bytes);

    const std::size_t capacity;
    mutable std::mutex mutex;
    std::condition_variable changed;
    std::size_t inUse = 0;
    std::size_t most = 0;
    std::size_t waiters = 0;
};

// The reads of one caller that draw on a budget, and the flag that tells them to give up: each
// checks it before every piece of its file and while it waits for room. A read told to give up
// gives the empty Lut.
class BudgetedReads : public ReadCancellation {
public:
    explicit BudgetedReads(TableBudget& budget) : budget(budget) {}
    BudgetedReads(const BudgetedReads&) = delete;
    BudgetedReads& operator=(const BudgetedReads&) = delete;

    // Tells every read to give up, those waiting for room at once.
    void cancel();
    bool cancelled() const override { return stop.load(); }
    // Room for a table of `bytes`; null once cancelled.
    TableBudget::Room room(std::size_t bytes) const { return budget.acquire(bytes, stop); }

private:
    TableBudget& budget;
    std::atomic<bool> stop{false};
};
