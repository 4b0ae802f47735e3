#pragma once

#include <atomic>

// One thread at a time may do a job, and no thread ever waits for another to finish it: the one
// that finds the job taken goes without. Holds the turn for the life of the object when it got it.
class TurnIfFree {
public:
    explicit TurnIfFree(std::atomic<bool>& busy) : busy(busy), mine(!busy.exchange(true)) {}
    ~TurnIfFree()
    {
        if (mine)
            busy = false;
    }
    TurnIfFree(const TurnIfFree&) = delete;
    TurnIfFree& operator=(const TurnIfFree&) = delete;

    explicit operator bool() const { return mine; }

private:
    std::atomic<bool>& busy;
    const bool mine;
};
