// The test host: what setHost hands to a plug-in (its description and fetchSuite), the
// suites behind it, and the journal of what the plug-in did. One TestHost lives at a time,
// since a loaded plug-in keeps the host it was given for the life of the process.
#pragma once

#include "tests/host/OfxReference.h"
#include "tests/host/Journal.h"
#include "tests/host/PropertySet.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testhost {

struct HostConfig {
    std::string name = "HuemillTestHost";  // ofx::kPropName
    std::string label = "Huemill test host";
    std::vector<int> version = {1, 0, 0};
    std::string versionLabel = "1.0.0";
    // GPU render support the host reports: "false", "true" or "needed".
    std::string openCLRenderSupported = "false";
    std::string cudaRenderSupported = "false";
    std::string metalRenderSupported = "false";
    // Without the GPU render extension or host overlay handles the host knows none of their
    // properties, as a host of the plain API: a plug-in may only treat them as optional.
    bool gpuRenderExtension = true;
    bool hostOverlayHandles = true;
    bool pagesSupported = true;  // without pages, defining a page parameter is refused
    // Suites not offered: a suite name withholds every version, "name/2" one version.
    std::set<std::string> withheldSuites;
    unsigned threads = 4;                         // the multi-thread suite's CPU count
    ofx::Status questionReply = ofx::kStatReplyYes;   // answer to ofx::kMessageQuestion
    bool progressCancelled = false;               // progressUpdate answers ofx::kStatReplyNo
    // After an action, tell the plug-in of the values it set (begin/changed/end with
    // ofx::kChangePluginEdited), as interactive hosts do.
    bool deliverPluginEdits = true;
    double firstTime = 0.0, lastTime = 100.0;     // time line bounds
    // Parameter writes and edit blocks from any thread but the interface thread (the one that
    // made the host) wait until the interface thread runs them (runInterfaceWork), as hosts do
    // that touch their project from one thread only. A write it does not run within a minute is
    // refused.
    bool writesOnInterfaceThread = false;
};

class TestHost {
public:
    explicit TestHost(HostConfig config = HostConfig());
    ~TestHost();
    TestHost(const TestHost&) = delete;
    TestHost& operator=(const TestHost&) = delete;

    static TestHost* current();

    const HostConfig& config() const { return config_; }
    PropertySet& description() { return *description_; }
    ofx::Host* ofxHost() { return &ofxHost_; }
    Journal& journal() { return journal_; }

    // What fetchSuite answers (null for a suite not offered); recorded in the journal.
    const void* fetchSuite(const char* name, int version);

    // The time line's current time (the time line suite reads and moves it).
    double time() const;
    void setTime(double time);

    // Runs work where the host runs parameter writes (see writesOnInterfaceThread): at once, or
    // queued for the interface thread, waiting for it. False when it was not run in time.
    bool onInterfaceThread(const std::function<void()>& work);
    // On the interface thread, as its event loop would: runs the work other threads queued.
    void runInterfaceWork();
    // How many calls wait for the interface thread.
    size_t interfaceWorkWaiting() const;

    // The next call of function ("clipGetImage", "propGetString", "paramGetValue") about subject
    // (clip, property or parameter name) answers status, as a host may answer any call.
    void failNextCall(const std::string& function, const std::string& subject, ofx::Status status);
    // Every call of function about subject answers status from now on, as a host answers calls
    // it does not support (key-frame calls on a parameter it does not animate, for instance).
    void refuseCalls(const std::string& function, const std::string& subject, ofx::Status status);
    // The status to answer instead of running the call.
    std::optional<ofx::Status> takeInjectedFailure(const std::string& function, const std::string& subject);

    // The next call of function ("propSetInt") about subject (the property's name) that a thread
    // other than the interface thread makes waits inside the host until releaseHeldCall, as a
    // call into a busy host does; not released within a minute, it goes on.
    void holdNextCall(const std::string& function, const std::string& subject);
    // Whether a held call waits.
    bool callHeld() const;
    void releaseHeldCall();
    // Where a call may be held: waits there when it is the one to hold.
    void passHold(const std::string& function, const std::string& subject);

    // Memory suite bookkeeping: blocks handed out and not yet freed.
    void* allocate(size_t bytes);
    bool release(void* block);
    size_t liveAllocations() const;

private:
    HostConfig config_;
    std::unique_ptr<PropertySet> description_;
    ofx::Host ofxHost_;
    Journal journal_;
    mutable std::mutex mutex_;
    double time_ = 0.0;
    std::map<void*, size_t> allocations_;
    std::map<std::pair<std::string, std::string>, ofx::Status> failures_;
    std::map<std::pair<std::string, std::string>, ofx::Status> refusals_;
    std::optional<std::pair<std::string, std::string>> toHold_;
    bool holding_ = false;
    std::condition_variable holdReleased_;

    struct InterfaceWork;
    const std::thread::id interfaceThread_ = std::this_thread::get_id();
    mutable std::mutex workMutex_;
    std::condition_variable workDone_;
    std::deque<std::shared_ptr<InterfaceWork>> work_;
};

// The living host's configuration, or the default one when no host lives (unit tests that
// build host objects alone).
const HostConfig& currentConfig();

// Records a call the host refused and returns its status.
ofx::Status refuse(const char* function, const std::string& detail, ofx::Status status,
                   const std::string& property = std::string());

}  // namespace testhost
