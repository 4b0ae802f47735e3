#include "tests/host/TestHost.h"

#include "tests/host/Schemas.h"
#include "tests/host/Suites.h"

#include <cstdlib>
#include <stdexcept>

namespace testhost {
namespace {

TestHost* gCurrent = nullptr;

const void* fetchSuiteEntry(ofx::PropertySetHandle host, const char* name, int version)
{
    TestHost* h = TestHost::current();
    if (!h || !name || host != h->description().handle())
        return nullptr;
    return h->fetchSuite(name, version);
}

}  // namespace

TestHost::TestHost(HostConfig config) : config_(std::move(config)), description_(std::make_unique<PropertySet>("host"))
{
    if (gCurrent)
        throw std::logic_error("only one TestHost may live at a time");
    declareHostProperties(*description_, config_);
    ofxHost_.host = description_->handle();
    ofxHost_.fetchSuite = fetchSuiteEntry;
    time_ = config_.firstTime;
    gCurrent = this;
}

TestHost::~TestHost()
{
    gCurrent = nullptr;
    for (auto& a : allocations_)
        std::free(a.first);
}

TestHost* TestHost::current()
{
    return gCurrent;
}

const void* TestHost::fetchSuite(const char* name, int version)
{
    const std::string suite = name;
    const void* found = nullptr;
    if (!config_.withheldSuites.count(suite) && !config_.withheldSuites.count(suite + "/" + std::to_string(version)))
        found = suiteFor(suite, version);
    journal_.suite(SuiteRequest{suite, version, found != nullptr});
    return found;
}

double TestHost::time() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return time_;
}

void TestHost::setTime(double time)
{
    std::lock_guard<std::mutex> lock(mutex_);
    time_ = time;
}

void* TestHost::allocate(size_t bytes)
{
    void* block = std::malloc(bytes ? bytes : 1);
    if (block) {
        std::lock_guard<std::mutex> lock(mutex_);
        allocations_[block] = bytes;
    }
    return block;
}

bool TestHost::release(void* block)
{
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = allocations_.find(block);
    if (it == allocations_.end())
        return false;
    std::free(block);
    allocations_.erase(it);
    return true;
}

size_t TestHost::liveAllocations() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return allocations_.size();
}

const HostConfig& currentConfig()
{
    static const HostConfig defaults;
    const TestHost* h = TestHost::current();
    return h ? h->config() : defaults;
}

ofx::Status refuse(const char* function, const std::string& detail, ofx::Status status, const std::string& property)
{
    if (TestHost* h = TestHost::current())
        h->journal().refused(RefusedCall{function, detail, status, property});
    return status;
}

}  // namespace testhost
