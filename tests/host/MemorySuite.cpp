// The memory suite; the host counts blocks so tests can see leaks.
#include "tests/host/Effect.h"
#include "tests/host/Suites.h"
#include "tests/host/TestHost.h"

namespace testhost {
namespace {

OfxStatus memoryAlloc(void* handle, size_t nBytes, void** allocatedData)
{
    TestHost* host = TestHost::current();
    if (!host || !allocatedData || (handle && !Effect::fromHandle(handle)))
        return refuse("memoryAlloc", "", kOfxStatErrBadHandle);
    *allocatedData = host->allocate(nBytes);
    return *allocatedData ? kOfxStatOK : kOfxStatErrMemory;
}

OfxStatus memoryFree(void* allocatedData)
{
    TestHost* host = TestHost::current();
    if (!host || !host->release(allocatedData))
        return refuse("memoryFree", "not a block of this host", kOfxStatErrBadHandle);
    return kOfxStatOK;
}

const OfxMemorySuiteV1 kSuite = {memoryAlloc, memoryFree};

}  // namespace

const OfxMemorySuiteV1* memorySuiteV1()
{
    return &kSuite;
}

}  // namespace testhost
