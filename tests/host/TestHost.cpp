/*
 * Gives a plug-in one living host: a file-level pointer lets the C entry point fetchSuiteEntry
 * route suite requests to that host. The constructor refuses a second host, fills the description
 * and the ofx::Host, and only then publishes itself; the destructor unpublishes it and frees
 * memory-suite blocks still held. mutex_ guards the time, the allocation map, the injected
 * failures and the held-call state, while workMutex_ guards the interface-work queue. A thread
 * other than the interface thread blocks in onInterfaceThread until that thread calls
 * runInterfaceWork, and passHold parks a matching call until releaseHeldCall.
 */
#include "tests/host/TestHost.h"

#include "tests/host/Schemas.h"
#include "tests/host/Suites.h"

#include <chrono>
#include <cstdlib>
#include <stdexcept>

namespace testhost {
namespace {

TestHost* gCurrent = nullptr;

// Installed as ofxHost_.fetchSuite. It answers null when no host lives, when name is null, or when
// the handle is not the living host's description, so a stale or foreign handle never reaches
// fetchSuite.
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
    // Throws before gCurrent changes, so the host already living stays current.
    if (gCurrent)
        throw std::logic_error("only one TestHost may live at a time");
    declareHostProperties(*description_, config_);
    ofxHost_.host = description_->handle();
    ofxHost_.fetchSuite = fetchSuiteEntry;
    time_ = config_.firstTime;
    // Set last, so fetchSuiteEntry only finds a host whose description and ofxHost_ are filled.
    gCurrent = this;
}

TestHost::~TestHost()
{
    gCurrent = nullptr;
    // Frees blocks the plug-in never released; tests can read liveAllocations before this to see
    // them.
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
    // Both the bare name and "name/version" are checked: with withheldSuites {"X/2"}, a request
    // for ("X", 2) gets null while ("X", 1) still goes to suiteFor.
    if (!config_.withheldSuites.count(suite) && !config_.withheldSuites.count(suite + "/" + std::to_string(version)))
        found = suiteFor(suite, version);
    // Every request is journaled, withheld ones included, with whether a suite was handed out.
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
    // A zero-byte request still gets a distinct one-byte block to track, though the map records
    // the 0 that was asked for.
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
    // An unknown or already released pointer is not freed and reports false, so a double release
    // shows up instead of freeing twice.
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

// Shared by the waiting caller and the queue, so either side may drop it first. State goes Queued
// to Running to Done, or Queued to Abandoned, and every change happens under workMutex_.
struct TestHost::InterfaceWork {
    std::function<void()> run;
    enum class State { Queued, Running, Done, Abandoned } state = State::Queued;
};

bool TestHost::onInterfaceThread(const std::function<void()>& work)
{
    // The call runs inline when the option is off or the caller is the interface thread, which
    // would otherwise wait on itself.
    if (!config_.writesOnInterfaceThread || std::this_thread::get_id() == interfaceThread_) {
        work();
        return true;
    }
    auto item = std::make_shared<InterfaceWork>();
    item->run = work;
    std::unique_lock<std::mutex> lock(workMutex_);
    work_.push_back(item);
    // The deadline applies only while the item is Queued. Once runInterfaceWork marks it Running,
    // the caller waits without limit, since the work may use what the caller's references point
    // at.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (item->state != InterfaceWork::State::Done) {
        if (item->state == InterfaceWork::State::Queued) {
            if (std::chrono::steady_clock::now() >= deadline) {
                // Marked under the lock, so runInterfaceWork skips it when it is popped later.
                item->state = InterfaceWork::State::Abandoned;
                return false;
            }
            // Wakes may be spurious or meant for another item; the loop re-checks this item's
            // state.
            workDone_.wait_until(lock, deadline);
        } else {
            workDone_.wait(lock);  // begun: waited for to its end
        }
    }
    return true;
}

void TestHost::runInterfaceWork()
{
    std::unique_lock<std::mutex> lock(workMutex_);
    while (!work_.empty()) {
        // The copied shared_ptr keeps the item alive after the pop, even if its caller has given
        // up.
        const std::shared_ptr<InterfaceWork> item = work_.front();
        work_.pop_front();
        if (item->state == InterfaceWork::State::Abandoned)
            continue;
        item->state = InterfaceWork::State::Running;
        // Unlocked while the work runs, so other threads can queue work or count it meanwhile.
        lock.unlock();
        item->run();
        lock.lock();
        item->state = InterfaceWork::State::Done;
        // Several callers may wait on this one condition variable for different items, so all are
        // woken.
        workDone_.notify_all();
    }
}

size_t TestHost::interfaceWorkWaiting() const
{
    std::lock_guard<std::mutex> lock(workMutex_);
    size_t n = 0;
    for (const auto& item : work_)
        n += item->state == InterfaceWork::State::Queued;
    return n;
}

void TestHost::failNextCall(const std::string& function, const std::string& subject, ofx::Status status)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // A second call for the same pair replaces the pending status.
    failures_[{function, subject}] = status;
}

void TestHost::refuseCalls(const std::string& function, const std::string& subject, ofx::Status status)
{
    std::lock_guard<std::mutex> lock(mutex_);
    refusals_[{function, subject}] = status;
}

std::optional<ofx::Status> TestHost::takeInjectedFailure(const std::string& function, const std::string& subject)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // A one-shot failure takes precedence over a standing refusal: with both set for
    // ("clipGetImage", "Source"), the first call answers the failure's status and erases it, and
    // later calls answer the refusal's.
    const auto it = failures_.find({function, subject});
    if (it == failures_.end()) {
        const auto refused = refusals_.find({function, subject});
        return refused == refusals_.end() ? std::nullopt : std::optional<ofx::Status>(refused->second);
    }
    const ofx::Status status = it->second;
    failures_.erase(it);
    return status;
}

void TestHost::holdNextCall(const std::string& function, const std::string& subject)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Only one hold is pending at a time; a new call replaces the target.
    toHold_ = std::make_pair(function, subject);
}

bool TestHost::callHeld() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return holding_;
}

void TestHost::releaseHeldCall()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Clearing toHold_ also cancels a hold no call has reached yet.
        toHold_.reset();
        holding_ = false;
    }
    holdReleased_.notify_all();
}

void TestHost::passHold(const std::string& function, const std::string& subject)
{
    // A call on the thread that made the host is never parked here.
    if (std::this_thread::get_id() == interfaceThread_)
        return;
    std::unique_lock<std::mutex> lock(mutex_);
    if (!toHold_ || *toHold_ != std::make_pair(function, subject))
        return;
    // The hold is consumed before waiting, so only the first matching call waits and later ones
    // pass.
    toHold_.reset();
    holding_ = true;
    // mutex_ is released while parked, so callHeld and releaseHeldCall can take it; after a minute
    // without release the call goes on.
    holdReleased_.wait_for(lock, std::chrono::minutes(1), [this] { return !holding_; });
    // Cleared on timeout too, so callHeld reports false.
    holding_ = false;
}

const HostConfig& currentConfig()
{
    // Built once, on first use.
    static const HostConfig defaults;
    const TestHost* h = TestHost::current();
    return h ? h->config() : defaults;
}

ofx::Status refuse(const char* function, const std::string& detail, ofx::Status status, const std::string& property)
{
    // The refusal is journaled only when a host lives; the status is returned either way.
    if (TestHost* h = TestHost::current())
        h->journal().refused(RefusedCall{function, detail, status, property});
    return status;
}

}  // namespace testhost
