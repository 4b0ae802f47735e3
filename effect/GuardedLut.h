#pragma once
// The instance's current LUT. Render takes a copy while the interface or watcher thread may
// replace it; the copy shares the table and keeps it alive until the render returns.

#include <mutex>

#include "lut/Lut.h"

class GuardedLut {
public:
    Lut get() const
    {
        std::lock_guard<std::mutex> hold(mutex);
        return lut;
    }
    void set(const Lut& value)
    {
        std::lock_guard<std::mutex> hold(mutex);
        lut = value;
    }
    GuardedLut& operator=(const Lut& value)
    {
        set(value);
        return *this;
    }

private:
    mutable std::mutex mutex;
    Lut lut;
};
