// The suites that need no plug-in: what fetchSuite offers, the host description, threads,
// mutexes, memory, messages, progress and the time line.
#include "tests/host/Effect.h"
#include "tests/host/Suites.h"
#include "tests/host/TestHost.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>

using namespace testhost;

namespace {

// Checks the host-wide suites directly through their tables or through fetchSuite, building a
// TestHost per test and giving it a HostConfig where behaviour depends on configuration. Results
// are confirmed both by the status returned and by the host journal, which records suite requests,
// thread runs, messages, progress events, time changes and refused calls. The message, progress
// and time-line suites need an effect instance, so their tests build a filter-context descriptor
// and an instance made from it; those suites refuse the descriptor's handle. Only one TestHost may
// exist at a time, so the fetch test scopes its first host in a block.
const void* fetch(TestHost& host, const char* name, int version)
{
    // Calls through the host struct with that struct's own host handle, as a plug-in would.
    return host.ofxHost()->fetchSuite(host.ofxHost()->host, name, version);
}

TEST(FetchSuite, OffersEverySuiteAndVersionUnlessWithheld)
{
    const std::pair<const char*, int> offered[] = {
        {ofx::kPropertySuite, 1}, {ofx::kImageEffectSuite, 1}, {ofx::kParameterSuite, 1}, {ofx::kMemorySuite, 1},
        {ofx::kMultiThreadSuite, 1}, {ofx::kMessageSuite, 1}, {ofx::kMessageSuite, 2}, {ofx::kProgressSuite, 1},
        {ofx::kProgressSuite, 2}, {ofx::kTimeLineSuite, 1}};
    {
        TestHost host;
        for (const auto& s : offered)
            EXPECT_NE(fetch(host, s.first, s.second), nullptr) << s.first << " " << s.second;
        // Only exact name and version pairs are offered, so the property suite at version 2 is
        // not.
        EXPECT_EQ(fetch(host, ofx::kPropertySuite, 2), nullptr);
        EXPECT_EQ(fetch(host, "OfxNoSuchSuite", 1), nullptr);
        // A null host handle gets nothing, even for an offered suite.
        EXPECT_EQ(host.ofxHost()->fetchSuite(nullptr, ofx::kPropertySuite, 1), nullptr) << "foreign host handle";
    }
    HostConfig config;
    // A bare suite name withholds every version of it, while name plus "/2" withholds only version
    // 2, so message version 1 is still offered.
    config.withheldSuites = {ofx::kProgressSuite, std::string(ofx::kMessageSuite) + "/2"};
    TestHost host(config);
    EXPECT_EQ(fetch(host, ofx::kProgressSuite, 1), nullptr);
    EXPECT_EQ(fetch(host, ofx::kProgressSuite, 2), nullptr);
    EXPECT_EQ(fetch(host, ofx::kMessageSuite, 2), nullptr);
    EXPECT_NE(fetch(host, ofx::kMessageSuite, 1), nullptr);
    // This host's journal holds just its own four requests, in order: the first was withheld and
    // the last was offered.
    const auto requests = host.journal().suiteRequests();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_FALSE(requests[0].offered);
    EXPECT_TRUE(requests[3].offered);
}

TEST(HostDescription, FollowsTheConfiguration)
{
    HostConfig config;
    config.name = "MyNatron";
    // GPU strings are copied as given, while CUDA keeps its "false" default.
    config.openCLRenderSupported = "true";
    config.metalRenderSupported = "needed";
    config.pagesSupported = false;
    TestHost host(config);
    PropertySet& d = host.description();
    EXPECT_EQ(d.getString(ofx::kPropName), "MyNatron");
    EXPECT_EQ(d.getString(ofx::kImageEffectPropOpenCLRenderSupported), "true");
    EXPECT_EQ(d.getString(ofx::kImageEffectPropCudaRenderSupported), "false");
    EXPECT_EQ(d.getString(ofx::kImageEffectPropMetalRenderSupported), "needed");
    EXPECT_EQ(d.getInt(ofx::kParamHostPropMaxPages), 0);
    EXPECT_EQ(d.getString(ofx::kPropType), ofx::kTypeImageEffectHost);
    // The plug-in may read the host's description but not change it.
    EXPECT_EQ(propertySuiteV1()->propSetString(d.handle(), ofx::kPropName, 0, "x"), ofx::kStatErrValue);
}

TEST(MultiThreadSuite, RunsEveryIndexOnItsOwnThread)
{
    HostConfig config;
    // threads sets the CPU count the suite reports, which is also the run count used when zero is
    // requested below.
    config.threads = 3;
    TestHost host(config);
    const ofx::MultiThreadSuiteV1& mt = *multiThreadSuiteV1();
    unsigned cpus = 0;
    EXPECT_EQ(mt.multiThreadNumCPUs(&cpus), ofx::kStatOK);
    EXPECT_EQ(cpus, 3u);
    EXPECT_EQ(mt.multiThreadIsSpawnedThread(), 0);

    struct Seen {
        std::mutex mutex;
        std::set<unsigned> indices;
        std::set<std::thread::id> threads;
        std::atomic<int> spawned{0};
        std::atomic<int> nested{0};
    } seen;
    // A worker records its index only if multiThreadIndex agrees with its argument and max is 5,
    // so any mismatch shows up as a missing index.
    auto work = [](unsigned index, unsigned max, void* arg) {
        auto* s = static_cast<Seen*>(arg);
        const ofx::MultiThreadSuiteV1& suite = *multiThreadSuiteV1();
        unsigned reported = 99;
        suite.multiThreadIndex(&reported);
        s->spawned += suite.multiThreadIsSpawnedThread();
        // A nested request runs on this thread.
        suite.multiThread([](unsigned, unsigned, void* a) { ++static_cast<Seen*>(a)->nested; }, 2, arg);
        std::lock_guard<std::mutex> lock(s->mutex);
        if (reported == index && max == 5)
            s->indices.insert(index);
        s->threads.insert(std::this_thread::get_id());
    };
    EXPECT_EQ(mt.multiThread(work, 5, &seen), ofx::kStatOK);
    EXPECT_EQ(seen.indices, (std::set<unsigned>{0, 1, 2, 3, 4}));
    // Five distinct thread ids mean each index ran on its own thread.
    EXPECT_EQ(seen.threads.size(), 5u);
    // All five workers report being spawned, and each nested call ran its body twice: 5 x 2 = 10.
    EXPECT_EQ(seen.spawned, 5);
    EXPECT_EQ(seen.nested, 10);

    seen.indices.clear();
    EXPECT_EQ(mt.multiThread([](unsigned i, unsigned, void* a) {
        auto* s = static_cast<Seen*>(a);
        std::lock_guard<std::mutex> lock(s->mutex);
        s->indices.insert(i);
    }, 0, &seen), ofx::kStatOK);
    EXPECT_EQ(seen.indices.size(), 3u) << "0 threads means the host's CPU count";
    // There is one entry per top-level call; the five nested calls made inside the first run add
    // no entries.
    const auto runs = host.journal().threadRuns();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].distinctIds, 5u);
    EXPECT_EQ(runs[1].ran, 3u);
}

TEST(MultiThreadSuite, MutexesAreRecursiveAndExclusive)
{
    TestHost host;
    const ofx::MultiThreadSuiteV1& mt = *multiThreadSuiteV1();
    ofx::MutexHandle m = nullptr;
    // The second argument starts the mutex locked once by this thread, so together with the next
    // lock it needs two unlocks.
    ASSERT_EQ(mt.mutexCreate(&m, 1), ofx::kStatOK);
    EXPECT_EQ(mt.mutexLock(m), ofx::kStatOK);  // again, from the same thread
    ofx::Status fromOther = ofx::kStatOK;
    // Another thread's tryLock fails without blocking while this thread holds the mutex.
    std::thread([&] { fromOther = mt.mutexTryLock(m); }).join();
    EXPECT_EQ(fromOther, ofx::kStatFailed);
    EXPECT_EQ(mt.mutexUnLock(m), ofx::kStatOK);
    EXPECT_EQ(mt.mutexUnLock(m), ofx::kStatOK);
    // After both unlocks the count is zero, so another thread can take the mutex and release it.
    std::thread([&] {
        fromOther = mt.mutexTryLock(m);
        mt.mutexUnLock(m);
    }).join();
    EXPECT_EQ(fromOther, ofx::kStatOK);
    EXPECT_EQ(mt.mutexDestroy(m), ofx::kStatOK);
    // After destroy the handle is stale, so both a lock and a second destroy are refused.
    EXPECT_EQ(mt.mutexLock(m), ofx::kStatErrBadHandle);
    EXPECT_EQ(mt.mutexDestroy(m), ofx::kStatErrBadHandle);
}

TEST(MemorySuite, CountsBlocksAndRefusesForeignOnes)
{
    TestHost host;
    const ofx::MemorySuiteV1& mem = *memorySuiteV1();
    void* block = nullptr;
    // A null effect handle is accepted; a non-null one must be a live effect.
    ASSERT_EQ(mem.memoryAlloc(nullptr, 64, &block), ofx::kStatOK);
    // Writes the last byte to show that the 64 bytes are usable.
    static_cast<char*>(block)[63] = 1;
    EXPECT_EQ(host.liveAllocations(), 1u);
    int local = 0;
    // A pointer the suite did not allocate is refused, not freed.
    EXPECT_EQ(mem.memoryFree(&local), ofx::kStatErrBadHandle);
    EXPECT_EQ(mem.memoryAlloc(&local, 8, &block), ofx::kStatErrBadHandle) << "handle that is no effect";
    EXPECT_EQ(mem.memoryFree(block), ofx::kStatOK);
    EXPECT_EQ(mem.memoryFree(block), ofx::kStatErrBadHandle) << "double free";
    EXPECT_EQ(host.liveAllocations(), 0u);
}

class InstanceSuites : public ::testing::Test {
protected:
    TestHost host;
    // The instance is built from this descriptor, so the descriptor must be declared first.
    Effect descriptor{EffectRole::ContextDescriptor, ofx::kImageEffectContextFilter, "descriptor", "/b"};
    Effect instance{descriptor, "instance"};
};

TEST_F(InstanceSuites, MessagesAreFormattedAndRecorded)
{
    const ofx::MessageSuiteV2& msg = *messageSuiteV2();
    // The formatting is printf-style: "%s %d" with "bad" and 7 gives "bad 7".
    EXPECT_EQ(msg.message(instance.handle(), ofx::kMessageError, "id1", "%s %d", "bad", 7), ofx::kStatOK);
    // A question is answered with the configured reply, which is yes by default; a null handle is
    // accepted here.
    EXPECT_EQ(msg.message(nullptr, ofx::kMessageQuestion, "", "sure?"), ofx::kStatReplyYes);
    EXPECT_EQ(messageSuiteV1()->message(nullptr, ofx::kMessageWarning, nullptr, "v1"), ofx::kStatOK);
    EXPECT_EQ(msg.setPersistentMessage(instance.handle(), ofx::kMessageWarning, "p", "stays %d", 1), ofx::kStatOK);
    EXPECT_EQ(msg.clearPersistentMessage(instance.handle()), ofx::kStatOK);
    // An unknown message type is refused with kStatErrValue.
    EXPECT_EQ(msg.message(instance.handle(), "OfxMessageShout", "", "x"), ofx::kStatErrValue);
    // Persistent messages need an instance; a descriptor handle is refused.
    EXPECT_EQ(msg.setPersistentMessage(descriptor.handle(), ofx::kMessageError, "", "x"), ofx::kStatErrBadHandle);
    int local = 0;
    EXPECT_EQ(msg.message(&local, ofx::kMessageError, "", "x"), ofx::kStatErrBadHandle);

    // The five accepted calls are journalled in order, and the three refused ones appear only
    // among the refused calls.
    const auto m = host.journal().messages();
    ASSERT_EQ(m.size(), 5u);
    EXPECT_EQ(m[0].text, "bad 7");
    EXPECT_EQ(m[0].id, "id1");
    EXPECT_EQ(m[1].type, ofx::kMessageQuestion);
    EXPECT_EQ(m[3].kind, "persistent");
    EXPECT_EQ(m[3].text, "stays 1");
    EXPECT_EQ(m[4].kind, "clear");
    EXPECT_EQ(host.journal().refusedCalls().size(), 3u);
}

TEST(MessageSuite, QuestionGetsTheConfiguredAnswer)
{
    HostConfig config;
    config.questionReply = ofx::kStatReplyNo;
    TestHost host(config);
    EXPECT_EQ(messageSuiteV1()->message(nullptr, ofx::kMessageQuestion, "", "?"), ofx::kStatReplyNo);
}

TEST_F(InstanceSuites, ProgressAndTimeLine)
{
    const ofx::ProgressSuiteV2& p = *progressSuiteV2();
    EXPECT_EQ(p.progressStart(instance.handle(), "Working", "job"), ofx::kStatOK);
    EXPECT_EQ(p.progressUpdate(instance.handle(), 0.5), ofx::kStatOK);
    EXPECT_EQ(progressSuiteV1()->progressEnd(instance.handle()), ofx::kStatOK);
    // A descriptor handle is refused and adds no progress event.
    EXPECT_EQ(p.progressStart(descriptor.handle(), "x", ""), ofx::kStatErrBadHandle);
    const auto events = host.journal().progressEvents();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].label, "Working");
    EXPECT_EQ(events[1].value, 0.5);
    // The end sent through version 1 shares the journal with the start and update sent through
    // version 2.
    EXPECT_EQ(events[2].what, "end");

    const ofx::TimeLineSuiteV1& t = *timeLineSuiteV1();
    double now = -1, first = -1, last = -1;
    EXPECT_EQ(t.gotoTime(instance.handle(), 12.0), ofx::kStatOK);
    EXPECT_EQ(t.getTime(instance.handle(), &now), ofx::kStatOK);
    EXPECT_EQ(now, 12.0);
    EXPECT_EQ(t.getTimeBounds(instance.handle(), &first, &last), ofx::kStatOK);
    EXPECT_EQ(first, 0.0);
    EXPECT_EQ(last, 100.0);
    // Only gotoTime counts as a time change; the reads above record nothing.
    EXPECT_EQ(host.journal().timeChanges(), std::vector<double>{12.0});
}

TEST(ProgressSuite, ReportsACancelledProgress)
{
    HostConfig config;
    config.progressCancelled = true;
    TestHost host(config);
    Effect d(EffectRole::ContextDescriptor, ofx::kImageEffectContextFilter, "d", "/b");
    Effect i(d, "i");
    // With progressCancelled set, an update replies no.
    EXPECT_EQ(progressSuiteV1()->progressUpdate(i.handle(), 0.1), ofx::kStatReplyNo);
}

TEST(TestHostLifetime, OnlyOneAtATime)
{
    TestHost host;
    // Constructing a second host while one is alive throws std::logic_error, and current still
    // names the first.
    EXPECT_THROW(TestHost second, std::logic_error);
    EXPECT_EQ(TestHost::current(), &host);
}

}  // namespace
