// A host that quits by calling exit() while the watcher takes a LUT: exit destroys the bundle's
// static objects while the watcher goes on, so nothing it uses may have a static destructor, and
// the stored LUT the host reads as it quits is the one it had or the new one whole.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "effect/MemoryMappingFile.h"
#include "effect/SharedFileLayouts.h"
#include "effect/StoredLut.h"
#include "tests/desktop/OpenHuemillFixture.h"
#include "tests/testutil/ChildTest.h"
#include "tests/testutil/WaitUntil.h"

using namespace testhost;

namespace {

// What the exit handler of the child below checks, once the child is about to quit.
struct QuitDuringTake {
    TestHost* host;
    Instance* instance;
    int n;
    std::string expectedLut;
};
QuitDuringTake* quitting = nullptr;

// Registered before the bundle is loaded, so it runs after exit has destroyed the bundle's static
// objects, as a host's own exit handler that saves the project would. Lets the held take go on
// and reads the stored LUT once it has ended; exits at once with 1 when it is not whole.
void checkStoredLutAtExit()
{
    if (!quitting)
        return;
    QuitDuringTake& q = *quitting;
    q.host->releaseHeldCall();
    const bool ended = waitUntil([&q] { return takesEnded(*q.host) > 0; });
    const std::string lut = q.instance->param("lut").getString();
    const int dimSize = q.instance->param("dimSize").getInt();
    if (ended && lut == q.expectedLut && dimSize == q.n)
        return;
    size_t same = 0;
    while (same < lut.size() && same < q.expectedLut.size() && lut[same] == q.expectedLut[same])
        ++same;
    std::fprintf(stderr,
                 "at exit: take %s; \"lut\" holds %zu characters, the first %zu as expected of %zu; "
                 "\"dimSize\" %d of %d\n",
                 ended ? "ended" : "not ended", lut.size(), same, q.expectedLut.size(), dimSize, q.n);
    std::fflush(stderr);
    std::_Exit(1);
}

// The stored text of the LUT the application published: its planes as entries of four floats.
std::string storedTextOfPublishedLut(const LutMapping& published)
{
    const int n = published.lutSize;
    const size_t entries = size_t(n) * size_t(n) * size_t(n);
    std::vector<float> table;
    table.reserve(entries * 4);
    for (size_t i = 0; i < entries; ++i)
        for (float v : {published.redPlane[i], published.greenPlane[i], published.bluePlane[i], 1.0f})
            table.push_back(v);
    return encodeStoredLut(table.data(), n);
}

constexpr int kLargest = LutMapping::kMaxLutSize;

// The host quits while the watcher takes the largest LUT the application publishes. Run in a
// process of its own, which the quit ends; under AddressSanitizer a read of a destroyed object
// ends it with a report.
TEST_F(OpenHuemill, HostQuittingDuringATakeStoresTheLutWhole)
{
    home.writeSettings({{"ProgramPath", app.programPath()}, {"Version", "1.5"}, {"ModalPluginMode", "0"}});
    app.publishLut(kLargest, 0.0f, 1.0f, "Largest");
    const huemill::platform::RunResult run = runTestInChild("QuittingHost.DISABLED_ExitsWhileTheWatcherTakesALut");
    EXPECT_EQ(run.exitCode, 0) << "wait status " << run.status;
    ASSERT_TRUE(app.waitForRuns(1));
    EXPECT_EQ(app.status(), "done");
}

// Run by the test above, which holds the locks for it.
TEST(QuittingHost, DISABLED_ExitsWhileTheWatcherTakesALut)
{
    ASSERT_EQ(std::atexit(checkStoredLutAtExit), 0);
    harness::EffectTest effect(HostConfig(), harness::SharedFilesUse::HeldByParentTest);
    std::unique_ptr<Instance> instance = effect.createInstance();
    ASSERT_TRUE(instance);
    instance->clip("Source").setImage(
        std::make_shared<TestImage>(TestImage::gradient(Depth::Float, Components::RGBA, {0, 0, 8, 8})));

    // The take's first call to the host, once it has claimed the LUT, waits there.
    effect.host().holdNextCall("propSetInt", ofx::kParamPropEnabled);
    ASSERT_EQ(instance->changeParam("open3dlut"), kOfxStatOK);
    ASSERT_TRUE(waitUntil([&] { return effect.host().callHeld(); }));
    for (const ValueWrite& w : effect.host().journal().valueWrites())
        ASSERT_NE(w.param, "lut") << "the take is held before it stores the LUT";

    MemoryMappingFile<LutMapping> lutFile("$LutShared$", int(sizeof(LutMapping)), true, true);
    ASSERT_TRUE(lutFile.is_open());
    ASSERT_EQ(lutFile.data()->lutSize, kLargest);
    quitting = new QuitDuringTake{&effect.host(), instance.get(), kLargest, storedTextOfPublishedLut(*lutFile.data())};
    std::exit(0);
}

}  // namespace
