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
    return host && host->config().threads ? host->config().threads : 1;
}

OfxStatus multiThread(OfxThreadFunctionV1 func, unsigned int nThreads, void* customArg)
{
    if (!func)
        return refuse("multiThread", "no function", kOfxStatErrValue);
    const unsigned n = nThreads ? nThreads : cpuCount();
    // A spawned thread that asks for threads again runs the work itself, in order.
    if (tSpawned) {
        for (unsigned i = 0; i < n; ++i)
            func(i, n, customArg);
        return kOfxStatOK;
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
                ids.insert(std::this_thread::get_id());
            }
            func(i, n, customArg);
        });
    for (std::thread& t : threads)
        t.join();
    if (TestHost* host = TestHost::current())
        host->journal().threads(ThreadRun{nThreads, n, unsigned(ids.size())});
    return kOfxStatOK;
}

OfxStatus multiThreadNumCPUs(unsigned int* nCPUs)
{
    if (!nCPUs)
        return refuse("multiThreadNumCPUs", "", kOfxStatErrValue);
    *nCPUs = cpuCount();
    return kOfxStatOK;
}

OfxStatus multiThreadIndex(unsigned int* threadIndex)
{
    if (!threadIndex)
        return refuse("multiThreadIndex", "", kOfxStatErrValue);
    *threadIndex = tSpawned ? tIndex : 0;
    return kOfxStatOK;
}

int multiThreadIsSpawnedThread()
{
    return tSpawned ? 1 : 0;
}

OfxStatus mutexCreate(OfxMutexHandle* mutex, int lockCount)
{
    if (!mutex)
        return refuse("mutexCreate", "", kOfxStatErrValue);
    auto* m = new HostMutex;
    for (int i = 0; i < lockCount; ++i)
        m->mutex.lock();
    *mutex = reinterpret_cast<OfxMutexHandle>(static_cast<HostObject*>(m));
    return kOfxStatOK;
}

OfxStatus mutexDestroy(const OfxMutexHandle mutex)
{
    HostMutex* m = lookup<HostMutex>(mutex);
    if (!m)
        return refuse("mutexDestroy", "", kOfxStatErrBadHandle);
    delete m;
    return kOfxStatOK;
}

OfxStatus mutexLock(const OfxMutexHandle mutex)
{
    HostMutex* m = lookup<HostMutex>(mutex);
    if (!m)
        return refuse("mutexLock", "", kOfxStatErrBadHandle);
    m->mutex.lock();
    return kOfxStatOK;
}

OfxStatus mutexUnLock(const OfxMutexHandle mutex)
{
    HostMutex* m = lookup<HostMutex>(mutex);
    if (!m)
        return refuse("mutexUnLock", "", kOfxStatErrBadHandle);
    m->mutex.unlock();
    return kOfxStatOK;
}

OfxStatus mutexTryLock(const OfxMutexHandle mutex)
{
    HostMutex* m = lookup<HostMutex>(mutex);
    if (!m)
        return refuse("mutexTryLock", "", kOfxStatErrBadHandle);
    return m->mutex.try_lock() ? kOfxStatOK : kOfxStatFailed;
}

const OfxMultiThreadSuiteV1 kSuite = {
    multiThread, multiThreadNumCPUs, multiThreadIndex, multiThreadIsSpawnedThread,
    mutexCreate, mutexDestroy,       mutexLock,        mutexUnLock,
    mutexTryLock,
};

}  // namespace

const OfxMultiThreadSuiteV1* multiThreadSuiteV1()
{
    return &kSuite;
}

}  // namespace testhost
