#pragma once

#include <atomic>

// Renders copy the source while the current LUT is being replaced: clears the instance's
// "LUT usable" flag for the life of the object, also when an exception leaves the scope.
class LutReplacement {
public:
    explicit LutReplacement(std::atomic<bool>& usable) : usable(usable) { usable = false; }
    ~LutReplacement() { usable = true; }
    LutReplacement(const LutReplacement&) = delete;
    LutReplacement& operator=(const LutReplacement&) = delete;

private:
    std::atomic<bool>& usable;
};
