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

const void* fetch(TestHost& host, const char* name, int version)
{
    return host.ofxHost()->fetchSuite(host.ofxHost()->host, name, version);
}

TEST(FetchSuite, OffersEverySuiteAndVersionUnlessWithheld)
{
    const std::pair<const char*, int> offered[] = {
        {kOfxPropertySuite, 1}, {kOfxImageEffectSuite, 1}, {kOfxParameterSuite, 1}, {kOfxMemorySuite, 1},
        {kOfxMultiThreadSuite, 1}, {kOfxMessageSuite, 1}, {kOfxMessageSuite, 2}, {kOfxProgressSuite, 1},
        {kOfxProgressSuite, 2}, {kOfxTimeLineSuite, 1}};
    {
        TestHost host;
        for (const auto& s : offered)
            EXPECT_NE(fetch(host, s.first, s.second), nullptr) << s.first << " " << s.second;
        EXPECT_EQ(fetch(host, kOfxPropertySuite, 2), nullptr);
        EXPECT_EQ(fetch(host, "OfxNoSuchSuite", 1), nullptr);
        EXPECT_EQ(host.ofxHost()->fetchSuite(nullptr, kOfxPropertySuite, 1), nullptr) << "foreign host handle";
    }
    HostConfig config;
    config.withheldSuites = {kOfxProgressSuite, std::string(kOfxMessageSuite) + "/2"};
    TestHost host(config);
    EXPECT_EQ(fetch(host, kOfxProgressSuite, 1), nullptr);
    EXPECT_EQ(fetch(host, kOfxProgressSuite, 2), nullptr);
    EXPECT_EQ(fetch(host, kOfxMessageSuite, 2), nullptr);
    EXPECT_NE(fetch(host, kOfxMessageSuite, 1), nullptr);
    const auto requests = host.journal().suiteRequests();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_FALSE(requests[0].offered);
    EXPECT_TRUE(requests[3].offered);
}

TEST(HostDescription, FollowsTheConfiguration)
{
    HostConfig config;
    config.name = "MyNatron";
    config.openCLRenderSupported = "true";
    config.metalRenderSupported = "needed";
    config.pagesSupported = false;
    TestHost host(config);
    PropertySet& d = host.description();
    EXPECT_EQ(d.getString(kOfxPropName), "MyNatron");
    EXPECT_EQ(d.getString(kOfxImageEffectPropOpenCLRenderSupported), "true");
    EXPECT_EQ(d.getString(kOfxImageEffectPropCudaRenderSupported), "false");
    EXPECT_EQ(d.getString(kOfxImageEffectPropMetalRenderSupported), "needed");
    EXPECT_EQ(d.getInt(kOfxParamHostPropMaxPages), 0);
    EXPECT_EQ(d.getString(kOfxPropType), kOfxTypeImageEffectHost);
    // The plug-in may read the host's description but not change it.
    EXPECT_EQ(propertySuiteV1()->propSetString(d.handle(), kOfxPropName, 0, "x"), kOfxStatErrValue);
}

TEST(MultiThreadSuite, RunsEveryIndexOnItsOwnThread)
{
    HostConfig config;
    config.threads = 3;
    TestHost host(config);
    const OfxMultiThreadSuiteV1& mt = *multiThreadSuiteV1();
    unsigned cpus = 0;
    EXPECT_EQ(mt.multiThreadNumCPUs(&cpus), kOfxStatOK);
    EXPECT_EQ(cpus, 3u);
    EXPECT_EQ(mt.multiThreadIsSpawnedThread(), 0);

    struct Seen {
        std::mutex mutex;
        std::set<unsigned> indices;
        std::set<std::thread::id> threads;
        std::atomic<int> spawned{0};
        std::atomic<int> nested{0};
    } seen;
    auto work = [](unsigned index, unsigned max, void* arg) {
        auto* s = static_cast<Seen*>(arg);
        const OfxMultiThreadSuiteV1& suite = *multiThreadSuiteV1();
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
    EXPECT_EQ(mt.multiThread(work, 5, &seen), kOfxStatOK);
    EXPECT_EQ(seen.indices, (std::set<unsigned>{0, 1, 2, 3, 4}));
    EXPECT_EQ(seen.threads.size(), 5u);
    EXPECT_EQ(seen.spawned, 5);
    EXPECT_EQ(seen.nested, 10);

    seen.indices.clear();
    EXPECT_EQ(mt.multiThread([](unsigned i, unsigned, void* a) {
        auto* s = static_cast<Seen*>(a);
        std::lock_guard<std::mutex> lock(s->mutex);
        s->indices.insert(i);
    }, 0, &seen), kOfxStatOK);
    EXPECT_EQ(seen.indices.size(), 3u) << "0 threads means the host's CPU count";
    const auto runs = host.journal().threadRuns();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].distinctIds, 5u);
    EXPECT_EQ(runs[1].ran, 3u);
}

TEST(MultiThreadSuite, MutexesAreRecursiveAndExclusive)
{
    TestHost host;
    const OfxMultiThreadSuiteV1& mt = *multiThreadSuiteV1();
    OfxMutexHandle m = nullptr;
    ASSERT_EQ(mt.mutexCreate(&m, 1), kOfxStatOK);
    EXPECT_EQ(mt.mutexLock(m), kOfxStatOK);  // again, from the same thread
    OfxStatus fromOther = kOfxStatOK;
    std::thread([&] { fromOther = mt.mutexTryLock(m); }).join();
    EXPECT_EQ(fromOther, kOfxStatFailed);
    EXPECT_EQ(mt.mutexUnLock(m), kOfxStatOK);
    EXPECT_EQ(mt.mutexUnLock(m), kOfxStatOK);
    std::thread([&] {
        fromOther = mt.mutexTryLock(m);
        mt.mutexUnLock(m);
    }).join();
    EXPECT_EQ(fromOther, kOfxStatOK);
    EXPECT_EQ(mt.mutexDestroy(m), kOfxStatOK);
    EXPECT_EQ(mt.mutexLock(m), kOfxStatErrBadHandle);
    EXPECT_EQ(mt.mutexDestroy(m), kOfxStatErrBadHandle);
}

TEST(MemorySuite, CountsBlocksAndRefusesForeignOnes)
{
    TestHost host;
    const OfxMemorySuiteV1& mem = *memorySuiteV1();
    void* block = nullptr;
    ASSERT_EQ(mem.memoryAlloc(nullptr, 64, &block), kOfxStatOK);
    static_cast<char*>(block)[63] = 1;
    EXPECT_EQ(host.liveAllocations(), 1u);
    int local = 0;
    EXPECT_EQ(mem.memoryFree(&local), kOfxStatErrBadHandle);
    EXPECT_EQ(mem.memoryAlloc(&local, 8, &block), kOfxStatErrBadHandle) << "handle that is no effect";
    EXPECT_EQ(mem.memoryFree(block), kOfxStatOK);
    EXPECT_EQ(mem.memoryFree(block), kOfxStatErrBadHandle) << "double free";
    EXPECT_EQ(host.liveAllocations(), 0u);
}

class InstanceSuites : public ::testing::Test {
protected:
    TestHost host;
    Effect descriptor{EffectRole::ContextDescriptor, kOfxImageEffectContextFilter, "descriptor", "/b"};
    Effect instance{descriptor, "instance"};
};

TEST_F(InstanceSuites, MessagesAreFormattedAndRecorded)
{
    const OfxMessageSuiteV2& msg = *messageSuiteV2();
    EXPECT_EQ(msg.message(instance.handle(), kOfxMessageError, "id1", "%s %d", "bad", 7), kOfxStatOK);
    EXPECT_EQ(msg.message(nullptr, kOfxMessageQuestion, "", "sure?"), kOfxStatReplyYes);
    EXPECT_EQ(messageSuiteV1()->message(nullptr, kOfxMessageWarning, nullptr, "v1"), kOfxStatOK);
    EXPECT_EQ(msg.setPersistentMessage(instance.handle(), kOfxMessageWarning, "p", "stays %d", 1), kOfxStatOK);
    EXPECT_EQ(msg.clearPersistentMessage(instance.handle()), kOfxStatOK);
    EXPECT_EQ(msg.message(instance.handle(), "OfxMessageShout", "", "x"), kOfxStatErrValue);
    EXPECT_EQ(msg.setPersistentMessage(descriptor.handle(), kOfxMessageError, "", "x"), kOfxStatErrBadHandle);
    int local = 0;
    EXPECT_EQ(msg.message(&local, kOfxMessageError, "", "x"), kOfxStatErrBadHandle);

    const auto m = host.journal().messages();
    ASSERT_EQ(m.size(), 5u);
    EXPECT_EQ(m[0].text, "bad 7");
    EXPECT_EQ(m[0].id, "id1");
    EXPECT_EQ(m[1].type, kOfxMessageQuestion);
    EXPECT_EQ(m[3].kind, "persistent");
    EXPECT_EQ(m[3].text, "stays 1");
    EXPECT_EQ(m[4].kind, "clear");
    EXPECT_EQ(host.journal().refusedCalls().size(), 3u);
}

TEST(MessageSuite, QuestionGetsTheConfiguredAnswer)
{
    HostConfig config;
    config.questionReply = kOfxStatReplyNo;
    TestHost host(config);
    EXPECT_EQ(messageSuiteV1()->message(nullptr, kOfxMessageQuestion, "", "?"), kOfxStatReplyNo);
}

TEST_F(InstanceSuites, ProgressAndTimeLine)
{
    const OfxProgressSuiteV2& p = *progressSuiteV2();
    EXPECT_EQ(p.progressStart(instance.handle(), "Working", "job"), kOfxStatOK);
    EXPECT_EQ(p.progressUpdate(instance.handle(), 0.5), kOfxStatOK);
    EXPECT_EQ(progressSuiteV1()->progressEnd(instance.handle()), kOfxStatOK);
    EXPECT_EQ(p.progressStart(descriptor.handle(), "x", ""), kOfxStatErrBadHandle);
    const auto events = host.journal().progressEvents();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].label, "Working");
    EXPECT_EQ(events[1].value, 0.5);
    EXPECT_EQ(events[2].what, "end");

    const OfxTimeLineSuiteV1& t = *timeLineSuiteV1();
    double now = -1, first = -1, last = -1;
    EXPECT_EQ(t.gotoTime(instance.handle(), 12.0), kOfxStatOK);
    EXPECT_EQ(t.getTime(instance.handle(), &now), kOfxStatOK);
    EXPECT_EQ(now, 12.0);
    EXPECT_EQ(t.getTimeBounds(instance.handle(), &first, &last), kOfxStatOK);
    EXPECT_EQ(first, 0.0);
    EXPECT_EQ(last, 100.0);
    EXPECT_EQ(host.journal().timeChanges(), std::vector<double>{12.0});
}

TEST(ProgressSuite, ReportsACancelledProgress)
{
    HostConfig config;
    config.progressCancelled = true;
    TestHost host(config);
    Effect d(EffectRole::ContextDescriptor, kOfxImageEffectContextFilter, "d", "/b");
    Effect i(d, "i");
    EXPECT_EQ(progressSuiteV1()->progressUpdate(i.handle(), 0.1), kOfxStatReplyNo);
}

TEST(TestHostLifetime, OnlyOneAtATime)
{
    TestHost host;
    EXPECT_THROW(TestHost second, std::logic_error);
    EXPECT_EQ(TestHost::current(), &host);
}

}  // namespace
