// The multi-thread suite on real threads. Mutexes are recursive, as the API asks.
#include "tests/host/HostObject.h"
#include "tests/host/Suites.h"
#include "tests/host/TestHost.h"

#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace testhost {
namespace {

// Set only on threads that multiThread starts. tIndex holds that thread's index, from 0 to n - 1.
thread_local bool tSpawned = false;
thread_local unsigned tIndex = 0;

class HostMutex : public HostObject {
public:
    static constexpr ObjectKind Kind = ObjectKind::Mutex;
    HostMutex() : HostObject(Kind) {}
    std::recursive_mutex mutex;
};

unsigned cpuCount()
{
    TestHost* host = TestHost::current();
    // Falls back to 1 when no host is current or the configured thread count is 0.
    return host && host->config().threads ? host->config().threads : 1;
}

ofx::Status multiThread(ofx::ThreadFunctionV1 func, unsigned int nThreads, void* customArg)
{
    if (!func)
        return refuse("multiThread", "no function", ofx::kStatErrValue);
    // A request for 0 threads means the count from cpuCount().
    const unsigned n = nThreads ? nThreads : cpuCount();
    // A spawned thread that asks for threads again runs the work itself, in order.
    if (tSpawned) {
        // Runs every index on the calling thread, one after another, so nested requests start no
        // more threads.
        for (unsigned i = 0; i < n; ++i)
            func(i, n, customArg);
        return ofx::kStatOK;
    }
    std::mutex idsMutex;
    std::set<std::thread::id> ids;
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < n; ++i)
        threads.emplace_back([&, i] {
            tSpawned = true;
            tIndex = i;
            {
                std::lock_guard<std::mutex> lock(idsMutex);
                // Collects operating-system thread ids, so the journal can show how many distinct
                // threads ran the function.
                ids.insert(std::this_thread::get_id());
            }
            func(i, n, customArg);
        });
    for (std::thread& t : threads)
        t.join();
    if (TestHost* host = TestHost::current())
        host->journal().threads(ThreadRun{nThreads, n, unsigned(ids.size())});
    return ofx::kStatOK;
}

ofx::Status multiThreadNumCPUs(unsigned int* nCPUs)
{
    if (!nCPUs)
        return refuse("multiThreadNumCPUs", "", ofx::kStatErrValue);
    *nCPUs = cpuCount();
    return ofx::kStatOK;
}

ofx::Status multiThreadIndex(unsigned int* threadIndex)
{
    if (!threadIndex)
        return refuse("multiThreadIndex", "", ofx::kStatErrValue);
    *threadIndex = tSpawned ? tIndex : 0;
    return ofx::kStatOK;
}

int multiThreadIsSpawnedThread()
{
    return tSpawned ? 1 : 0;
}

ofx::Status mutexCreate(ofx::MutexHandle* mutex, int lockCount)
{
    if (!mutex)
        return refuse("mutexCreate", "", ofx::kStatErrValue);
    auto* m = new HostMutex;
    // The mutex starts locked lockCount times. Being recursive, it needs that many unlocks before
    // another thread can take it, and 0 or less leaves it unlocked.
    for (int i = 0; i < lockCount; ++i)
        m->mutex.lock();
    *mutex = reinterpret_cast<ofx::MutexHandle>(static_cast<HostObject*>(m));
    return ofx::kStatOK;
}

ofx::Status mutexDestroy(const ofx::MutexHandle mutex)
{
    // A handle for which lookup gives null is refused and nothing is deleted.
    HostMutex* m = lookup<HostMutex>(mutex);
    if (!m)
        return refuse("mutexDestroy", "", ofx::kStatErrBadHandle);
    delete m;
    return ofx::kStatOK;
}

ofx::Status mutexLock(const ofx::MutexHandle mutex)
{
    HostMutex* m = lookup<HostMutex>(mutex);
    if (!m)
        return refuse("mutexLock", "", ofx::kStatErrBadHandle);
    m->mutex.lock();
    return ofx::kStatOK;
}

ofx::Status mutexUnLock(const ofx::MutexHandle mutex)
{
    HostMutex* m = lookup<HostMutex>(mutex);
    if (!m)
        return refuse("mutexUnLock", "", ofx::kStatErrBadHandle);
    m->mutex.unlock();
    return ofx::kStatOK;
}

ofx::Status mutexTryLock(const ofx::MutexHandle mutex)
{
    HostMutex* m = lookup<HostMutex>(mutex);
    if (!m)
        return refuse("mutexTryLock", "", ofx::kStatErrBadHandle);
    // A mutex held by another thread gives kStatFailed. The owning thread can take it again, since
    // the mutex is recursive.
    return m->mutex.try_lock() ? ofx::kStatOK : ofx::kStatFailed;
}

const ofx::MultiThreadSuiteV1 kSuite = {
    multiThread, multiThreadNumCPUs, multiThreadIndex, multiThreadIsSpawnedThread,
    mutexCreate, mutexDestroy,       mutexLock,        mutexUnLock,
    mutexTryLock,
};

}  // namespace

const ofx::MultiThreadSuiteV1* multiThreadSuiteV1()
{
    return &kSuite;
}

}  // namespace testhost
