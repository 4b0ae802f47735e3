/*
 * Runs a Processor's multiThreadFunction across the host's threads, and forwards thread queries
 * and mutex calls to the host's multi-thread suite. A Job on the caller's stack carries the
 * processor and the first exception any call threw. runOne catches everything and saves it under
 * the Job's mutex, and multiThread rethrows it once the suite returns, before any status check.
 */
#include "ofx/MultiThread.h"

#include <exception>
#include <mutex>

#include "ofx/Exceptions.h"
#include "ofx/HostSuites.h"
#include "support/Log.h"

namespace OFX {
namespace MultiThread {

namespace {

struct Job {
    Processor* processor;
    std::mutex mutex;
    std::exception_ptr firstError;
};

// Called by the host on its threads: nothing may escape into C code.
void runOne(unsigned int threadIndex, unsigned int threadMax, void* arg)
{
    Job* job = static_cast<Job*>(arg);
    try {
        job->processor->multiThreadFunction(threadIndex, threadMax);
    } catch (...) {
        // Host threads may fail together; the lock guards firstError, and any later exceptions are
        // dropped.
        std::lock_guard<std::mutex> lock(job->mutex);
        if (!job->firstError)
            job->firstError = std::current_exception();
    }
}

} // namespace

void Processor::multiThread(unsigned int nThreads)
{
    if (nThreads == 0)
        nThreads = getNumCPUs();
    // One thread or fewer skips the suite, and the function runs here as index 0 of 1.
    if (nThreads <= 1) {
        multiThreadFunction(0, 1);
        return;
    }
    Job job{this, {}, nullptr};
    OfxStatus status = Private::multiThreadSuite().multiThread(runOne, nThreads, &job);
    if (job.firstError)
        std::rethrow_exception(job.firstError);
    Log::warning(status != kOfxStatOK, "multiThread failed: %s", statusName(status));
    throwSuiteStatusException(status, "multiThread");
}

unsigned int getNumCPUs()
{
    unsigned int n = 1;
    // A failed query and a reported zero both yield 1, so the result is always at least 1.
    if (Private::multiThreadSuite().multiThreadNumCPUs(&n) != kOfxStatOK || n == 0)
        return 1;
    return n;
}

unsigned int getThreadIndex()
{
    unsigned int index = 0;
    if (Private::multiThreadSuite().multiThreadIndex(&index) != kOfxStatOK)
        return 0;
    return index;
}

bool isSpawnedThread() { return Private::multiThreadSuite().multiThreadIsSpawnedThread() != 0; }

Mutex::Mutex(int lockCount)
{
    throwSuiteStatusException(Private::multiThreadSuite().mutexCreate(&_handle, lockCount), "mutexCreate");
}

Mutex::~Mutex()
{
    // Skipped when no handle was created or the suites are no longer loaded.
    if (_handle && Private::suitesLoaded())
        Private::multiThreadSuite().mutexDestroy(_handle);
}

void Mutex::lock() { throwSuiteStatusException(Private::multiThreadSuite().mutexLock(_handle), "mutexLock"); }

void Mutex::unlock() { throwSuiteStatusException(Private::multiThreadSuite().mutexUnLock(_handle), "mutexUnLock"); }

bool Mutex::tryLock() { return Private::multiThreadSuite().mutexTryLock(_handle) == kOfxStatOK; }

} // namespace MultiThread
} // namespace OFX
