// The memory suite; the host counts blocks so tests can see leaks.
#include "tests/host/Effect.h"
#include "tests/host/Suites.h"
#include "tests/host/TestHost.h"

namespace testhost {
namespace {

ofx::Status memoryAlloc(void* handle, size_t nBytes, void** allocatedData)
{
    TestHost* host = TestHost::current();
    // A null handle is accepted. A non-null handle must be an effect, and a current host and an
    // out pointer are both required.
    if (!host || !allocatedData || (handle && !Effect::fromHandle(handle)))
        return refuse("memoryAlloc", "", ofx::kStatErrBadHandle);
    *allocatedData = host->allocate(nBytes);
    // A null block from the host becomes kStatErrMemory, not a refusal.
    return *allocatedData ? ofx::kStatOK : ofx::kStatErrMemory;
}

ofx::Status memoryFree(void* allocatedData)
{
    TestHost* host = TestHost::current();
    // The host's release returns false for a pointer it did not hand out.
    if (!host || !host->release(allocatedData))
        return refuse("memoryFree", "not a block of this host", ofx::kStatErrBadHandle);
    return ofx::kStatOK;
}

const ofx::MemorySuiteV1 kSuite = {memoryAlloc, memoryFree};

}  // namespace

const ofx::MemorySuiteV1* memorySuiteV1()
{
    return &kSuite;
}

}  // namespace testhost
