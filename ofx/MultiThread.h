#pragma once

#include "ofx/api/OfxMultiThread.h"

// The host's worker threads, through its multi-thread suite.
namespace OFX {
namespace MultiThread {

// Runs multiThreadFunction once per thread index on the host's threads.
class Processor {
public:
    Processor() = default;
    virtual ~Processor() = default;

    virtual void multiThreadFunction(unsigned int threadIndex, unsigned int threadMax) = 0;
    // Runs nThreads calls (0: one per CPU) and returns when all are done. An
    // exception thrown by a call is passed on here, on the calling thread, once
    // every call has returned; it never reaches the host's threads.
    virtual void multiThread(unsigned int nThreads = 0);
};

unsigned int getNumCPUs();
unsigned int getThreadIndex();
bool isSpawnedThread();

// A mutex of the host.
class Mutex {
public:
    explicit Mutex(int lockCount = 0);
    ~Mutex();
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;
    void lock();
    void unlock();
    bool tryLock();

private:
    OfxMutexHandle _handle = nullptr;
};

} // namespace MultiThread
} // namespace OFX
