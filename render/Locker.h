#pragma once

#include <pthread.h>

// A plain POSIX mutex; guards the host-queue OpenCL caches.
class Locker
{
public:
    Locker();
    ~Locker();
    Locker(const Locker&) = delete;
    Locker& operator=(const Locker&) = delete;

    void Lock();
    void Unlock();

private:
    pthread_mutex_t mutex;
};

// Holds a Locker for one scope.
class LockerScope
{
public:
    explicit LockerScope(Locker& locker) : locker(locker) { locker.Lock(); }
    ~LockerScope() { locker.Unlock(); }
    LockerScope(const LockerScope&) = delete;
    LockerScope& operator=(const LockerScope&) = delete;

private:
    Locker& locker;
};
