// The OFX layer driven by the strict test host through a plug-in linked into this test:
// action dispatch, statuses, suites, render paths, images and parameters.
#include <algorithm>
#include <mutex>
#include <new>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "tests/ofx/TestPlugin.h"

using layertest::hooks;
using layertest::TestEffect;
using testhost::HostConfig;

namespace {

// Each test first resets the plug-in's hooks, so a hook left by an earlier test cannot run. The
// helpers build on one another: loaded, then described, then instance, each starting from a fresh
// host and bundle.
class Layer : public ::testing::Test {
protected:
    void SetUp() override { layertest::resetHooks(); }

    testhost::Plugin& loaded(const HostConfig& config = HostConfig())
    {
        // The bundle is dropped before the host, and the new host exists before the bundle is
        // reopened; MissingRequiredSuiteFailsTheLoad repeats the same order.
        bundle.reset();
        host.reset(); // one host at a time
        host = std::make_unique<testhost::TestHost>(config);
        bundle = layertest::openTestBundle();
        testhost::Plugin& plugin = bundle->plugin(0);
        // An EXPECT, not an ASSERT, so a failed load is reported and the plugin is still returned.
        EXPECT_EQ(plugin.load(), kOfxStatOK);
        return plugin;
    }

    testhost::Plugin& described(const HostConfig& config = HostConfig())
    {
        testhost::Plugin& plugin = loaded(config);
        EXPECT_EQ(plugin.describe(), kOfxStatOK);
        // The filter context is described because instance() creates its instances in that
        // context.
        EXPECT_EQ(plugin.describeInContext(kOfxImageEffectContextFilter), kOfxStatOK);
        return plugin;
    }

    // An instance whose source holds a float RGBA frame of the given bounds.
    std::unique_ptr<testhost::Instance> instance(const HostConfig& config = HostConfig(),
                                                 OfxRectI bounds = OfxRectI{0, 0, 256, 64}, int padding = 0)
    {
        // Creation may return null, as FailedConstructionRefusesTheInstance expects; the source
        // frame is attached only to an instance that exists.
        std::unique_ptr<testhost::Instance> i = described(config).createInstance(kOfxImageEffectContextFilter);
        if (i)
            i->clip("Source").setImage(std::make_shared<testhost::TestImage>(
                testhost::TestImage::gradient(testhost::Depth::Float, testhost::Components::RGBA, bounds, padding)));
        return i;
    }

    // The calls the host turned down since its journal was last cleared; most tests expect none.
    std::vector<testhost::RefusedCall> refused() const { return host->journal().refusedCalls(); }

    std::unique_ptr<testhost::TestHost> host;
    // Declared after host, so on teardown the bundle is destroyed before the host, the same order
    // loaded() uses.
    std::unique_ptr<testhost::Bundle> bundle;
};

TEST_F(Layer, RegistersTheFactoryWithItsIdentity)
{
    testhost::Plugin& plugin = loaded();
    EXPECT_EQ(bundle->pluginCount(), 1);
    EXPECT_EQ(plugin.api(), kOfxImageEffectPluginApi);
    EXPECT_EQ(plugin.apiVersion(), 1);
    EXPECT_EQ(plugin.identifier(), "test.OfxLayer");
    EXPECT_EQ(plugin.versionMajor(), 2u);
    EXPECT_EQ(plugin.versionMinor(), 3u);
}

// Whatever an action throws ends as a status for the host.
TEST_F(Layer, ExceptionsBecomeStatuses)
{
    // Each kind of throw gets its own status, while both a plain standard exception and a thrown
    // int end as kOfxStatFailed.
    const struct {
        const char* what;
        std::function<void()> raise;
        OfxStatus status;
    } cases[] = {
        {"suite status", [] { throw OFX::Exception::Suite(kOfxStatErrFormat); }, kOfxStatErrFormat},
        {"unknown property", [] { throw OFX::Exception::PropertyUnknownToHost("p"); }, kOfxStatErrUnknown},
        {"missing feature", [] { throw OFX::Exception::HostInadequate("f"); }, kOfxStatErrMissingHostFeature},
        {"out of memory", [] { throw std::bad_alloc(); }, kOfxStatErrMemory},
        {"standard exception", [] { throw std::runtime_error("x"); }, kOfxStatFailed},
        {"anything else", [] { throw 42; }, kOfxStatFailed},
    };
    testhost::Plugin& plugin = loaded();
    for (const auto& c : cases) {
        // c is captured by reference, and describe runs the hook within the same iteration.
        hooks().describe = [&](OFX::ImageEffectDescriptor&) { c.raise(); };
        EXPECT_EQ(plugin.describe(), c.status) << c.what;
    }
}

// A property the host does not know, or one written with the wrong type, fails the action
// with the status the host gave.
TEST_F(Layer, HostRefusalFailsTheActionWithTheHostsStatus)
{
    // In order: a write to an unknown property, a string written to an int property, index 5 on
    // the label, and a read of an unknown property.
    const std::function<void(OFX::PropertySet&)> misuses[] = {
        [](OFX::PropertySet& p) { p.propSetInt("OfxNoSuchProperty", 1); },
        [](OFX::PropertySet& p) { p.propSetString(kOfxImageEffectPluginPropSingleInstance, "yes"); },
        [](OFX::PropertySet& p) { p.propSetString(kOfxPropLabel, "label", 5); },
        [](OFX::PropertySet& p) { p.propGetInt("OfxNoSuchProperty"); },
    };
    testhost::Plugin& plugin = loaded();
    for (const auto& misuse : misuses) {
        hooks().describe = [&](OFX::ImageEffectDescriptor& desc) { misuse(desc.getPropertySet()); };
        // Clearing the journal leaves refused() holding only this describe's calls.
        host->journal().clear();
        OfxStatus status = plugin.describe();
        // An ASSERT, since refused()[0] is read below.
        ASSERT_EQ(refused().size(), 1u);
        EXPECT_NE(status, kOfxStatOK);
        EXPECT_EQ(status, refused()[0].status) << refused()[0].function << " " << refused()[0].detail;
    }
    // Tolerated reads and writes pass over a refusal.
    hooks().describe = [](OFX::ImageEffectDescriptor& desc) {
        // The extra arguments (index 0, false) let the write and the read pass over the refusal;
        // the read then yields an empty string.
        desc.getPropertySet().propSetInt("OfxNoSuchProperty", 1, 0, false);
        EXPECT_EQ(desc.getPropertySet().propGetString("OfxNoSuchProperty", 0, false), "");
    };
    EXPECT_EQ(plugin.describe(), kOfxStatOK);
}

TEST_F(Layer, MissingRequiredSuiteFailsTheLoad)
{
    // Each required suite is withheld in turn, with a fresh config so only one is missing at a
    // time.
    for (const char* suite : {kOfxPropertySuite, kOfxImageEffectSuite, kOfxParameterSuite, kOfxMemorySuite,
                              kOfxMultiThreadSuite, kOfxMessageSuite}) {
        HostConfig config;
        config.withheldSuites = {suite};
        // loaded() is not used here because its EXPECT of an OK load would fail.
        bundle.reset();
        host.reset();
        host = std::make_unique<testhost::TestHost>(config);
        bundle = layertest::openTestBundle();
        testhost::Plugin& plugin = bundle->plugin(0);
        EXPECT_EQ(plugin.load(), kOfxStatErrMissingHostFeature) << suite;
        EXPECT_EQ(plugin.describe(), kOfxStatFailed) << suite << ": no action runs after a failed load";
    }
}

// Progress, time line and persistent messages: used when the host offers them, skipped when not.
TEST_F(Layer, OptionalSuitesAreUsedOnlyWhenOffered)
{
    for (bool offered : {true, false}) {
        SCOPED_TRACE(offered ? "offered" : "withheld");
        HostConfig config;
        if (!offered)
            config.withheldSuites = {kOfxProgressSuite, kOfxTimeLineSuite, std::string(kOfxMessageSuite) + "/2"};
        config.firstTime = 5;
        config.lastTime = 50;
        auto i = instance(config);
        ASSERT_TRUE(i);
        // The time and the 5..50 bounds are chosen so the offered answers, 12, 5 and 50, differ
        // from the zeros of the withheld run.
        host->setTime(12);
        hooks().changedParam = [&](TestEffect& effect, const OFX::InstanceChangedArgs&, const std::string&) {
            effect.progressStart("working");
            // progressUpdate returns true whether or not the progress suite is there.
            EXPECT_TRUE(effect.progressUpdate(0.5));
            effect.progressEnd();
            EXPECT_EQ(effect.timeLineGetTime(), offered ? 12 : 0);
            double first = -1, last = -1;
            effect.timeLineGetBounds(first, last);
            EXPECT_EQ(first, offered ? 5 : 0);
            EXPECT_EQ(last, offered ? 50 : 0);
            // Persistent messages report whether they reached the host, which is false in the
            // withheld run.
            EXPECT_EQ(effect.setPersistentMessage(OFX::eMessageWarning, "id", "kept"), offered);
            EXPECT_EQ(effect.clearPersistentMessage(), offered);
        };
        EXPECT_EQ(i->changeParam("amount"), kOfxStatOK);
        // Start, update and end make three progress events; none are recorded when the suite is
        // withheld.
        EXPECT_EQ(host->journal().progressEvents().size(), offered ? 3u : 0u);
        // Skipping a missing suite must not produce a refused call.
        EXPECT_TRUE(refused().empty());
    }
}

// Records which operations of a processor run, and the bands of the CPU path.
class RecordingProcessor : public OFX::ImageProcessor {
public:
    using OFX::ImageProcessor::ImageProcessor;
    void preProcess() override { note("pre"); }
    void processImagesOpenCL() override { note("OpenCL"); }
    void processImagesCUDA() override { note("CUDA"); }
    void processImagesMetal() override { note("Metal"); }
    void postProcess() override { note("post"); }
    // Bands run on the host's threads, so the mutex guards both vectors. Consecutive band calls
    // collapse into one "bands" entry, so calls shows the path taken, not the number of bands.
    void multiThreadProcessImages(OfxRectI band) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        bands.push_back(band);
        if (calls.empty() || calls.back() != "bands")
            calls.push_back("bands");
    }
    void note(const char* call)
    {
        std::lock_guard<std::mutex> lock(mutex);
        calls.push_back(call);
    }

    std::mutex mutex;
    std::vector<std::string> calls;
    std::vector<OfxRectI> bands;
};

// Runs a recording processor over the render's output, as a render does.
void processRecording(TestEffect& effect, const OFX::RenderArguments& args, std::vector<std::string>& calls,
                      std::vector<OfxRectI>& bands)
{
    // The fetched output is owned here and released when the function returns.
    std::unique_ptr<OFX::Image> dst(effect.output->fetchImage(args.time));
    RecordingProcessor processor(effect);
    processor.setDstImg(dst.get());
    // The GPU arguments come from the render arguments, so the flags in each RenderRequest decide
    // which path process() takes.
    processor.setGPURenderArgs(args);
    processor.setRenderWindow(args.renderWindow);
    processor.process();
    // Copied out before the processor is destroyed at the end of the function.
    calls = processor.calls;
    bands = processor.bands;
}

// Each pixel of window lies in exactly one band, and nothing outside it in any.
void expectCoveredOnce(const std::vector<OfxRectI>& bands, const OfxRectI& window)
{
    // Widths must match, bands must stay inside the window and share no rows, and their areas must
    // add up to the window's; for 256 × 64 that is 16384. Together these mean each pixel is
    // covered once, and long long keeps the sum from overflowing int.
    long long covered = 0;
    for (const OfxRectI& b : bands) {
        EXPECT_EQ(b.x1, window.x1);
        EXPECT_EQ(b.x2, window.x2);
        EXPECT_GE(b.y1, window.y1);
        EXPECT_LE(b.y2, window.y2);
        covered += (long long)(b.x2 - b.x1) * (b.y2 - b.y1);
        for (const OfxRectI& other : bands) {
            // The address check skips only the band itself; two identical bands at different
            // positions still count as overlapping.
            if (&other != &b) {
                EXPECT_TRUE(other.y2 <= b.y1 || other.y1 >= b.y2) << "bands overlap";
            }
        }
    }
    EXPECT_EQ(covered, (long long)(window.x2 - window.x1) * (window.y2 - window.y1));
}

TEST_F(Layer, ProcessRunsExactlyOnePath)
{
    // The expected calls fix an order: OpenCL wins over CUDA and Metal, and CUDA wins over Metal.
    // The CPU bands run only when none of them is enabled.
    const struct {
        bool openCL, cuda, metal;
        std::vector<std::string> calls;
    } cases[] = {
        {true, false, false, {"pre", "OpenCL", "post"}}, {true, true, true, {"pre", "OpenCL", "post"}},
        {false, true, true, {"pre", "CUDA", "post"}},    {false, false, true, {"pre", "Metal", "post"}},
        {false, false, false, {"pre", "bands", "post"}},
    };
    auto i = instance();
    ASSERT_TRUE(i);
    for (const auto& c : cases) {
        std::vector<std::string> calls;
        std::vector<OfxRectI> bands;
        hooks().render = [&](TestEffect& effect, const OFX::RenderArguments& args) {
            processRecording(effect, args, calls, bands);
        };
        testhost::RenderRequest request;
        request.openCLEnabled = c.openCL;
        request.cudaEnabled = c.cuda;
        request.metalEnabled = c.metal;
        EXPECT_EQ(i->render(request), kOfxStatOK);
        EXPECT_EQ(calls, c.calls) << "opencl " << c.openCL << " cuda " << c.cuda << " metal " << c.metal;
        // calls[1] is the path that ran between pre and post.
        if (c.calls[1] == "bands") {
            EXPECT_GT(bands.size(), 1u) << "a 256x64 window is worth the host's threads";
            expectCoveredOnce(bands, OfxRectI{0, 0, 256, 64});
        }
    }
    EXPECT_TRUE(refused().empty());
}

// A window reaching past the output is cut to it; an empty one processes nothing.
TEST_F(Layer, RenderWindowIsKeptInsideTheOutput)
{
    // Windows reaching past the output are cut to the 256 × 64 output. A zero-width window and one
    // wholly outside it leave nothing to process.
    const struct {
        OfxRectI window;
        OfxRectI processed; // empty: nothing processed
    } cases[] = {
        {{-10, -20, 300, 100}, {0, 0, 256, 64}},
        {{100, 10, 120, 30}, {100, 10, 120, 30}},
        {{200, 60, 400, 400}, {200, 60, 256, 64}},
        {{10, 10, 10, 50}, {0, 0, 0, 0}},
        {{300, 0, 400, 10}, {0, 0, 0, 0}},
    };
    auto i = instance();
    ASSERT_TRUE(i);
    for (const auto& c : cases) {
        std::vector<std::string> calls;
        std::vector<OfxRectI> bands;
        hooks().render = [&](TestEffect& effect, const OFX::RenderArguments& args) {
            processRecording(effect, args, calls, bands);
        };
        testhost::RenderRequest request;
        request.window = c.window;
        EXPECT_EQ(i->render(request), kOfxStatOK);
        // An x2 of 0 marks an expected empty result, for which not even pre and post may run.
        if (c.processed.x2 == 0)
            EXPECT_TRUE(calls.empty());
        else
            expectCoveredOnce(bands, c.processed);
    }
}

// The library's own GPU and band operations refuse the render; a failure inside a band on a
// host thread reaches the host as the render's status.
TEST_F(Layer, ProcessorFailuresBecomeTheRenderStatus)
{
    // Overrides only the CPU band operation, so the GPU paths stay the library's own; the default
    // band does nothing.
    struct BandsOnly : OFX::ImageProcessor {
        using OFX::ImageProcessor::ImageProcessor;
        std::function<void(OfxRectI)> band = [](OfxRectI) {};
        void multiThreadProcessImages(OfxRectI b) override { band(b); }
    };
    // The first case reaches the library's CUDA operation, and the second the library's band
    // operation through a plain ImageProcessor; both give kOfxStatErrUnsupported. In the third
    // case only the band starting at row 0 throws, and its status still reaches the host. In the
    // fourth, every band throws a standard exception, giving kOfxStatFailed.
    const struct {
        const char* what;
        bool cuda;
        bool plainProcessor;
        std::function<void(OfxRectI)> band;
        OfxStatus status;
    } cases[] = {
        {"CUDA without an implementation", true, false, nullptr, kOfxStatErrUnsupported},
        {"CPU without an implementation", false, true, nullptr, kOfxStatErrUnsupported},
        {"a band fails with a status", false, false,
         [](OfxRectI b) {
             if (b.y1 == 0)
                 throw OFX::Exception::Suite(kOfxStatErrImageFormat);
         },
         kOfxStatErrImageFormat},
        {"every band throws", false, false, [](OfxRectI) { throw std::runtime_error("band"); }, kOfxStatFailed},
    };
    auto i = instance();
    ASSERT_TRUE(i);
    for (const auto& c : cases) {
        hooks().render = [&](TestEffect& effect, const OFX::RenderArguments& args) {
            std::unique_ptr<OFX::Image> dst(effect.output->fetchImage(args.time));
            std::unique_ptr<OFX::ImageProcessor> processor;
            if (c.plainProcessor) {
                processor = std::make_unique<OFX::ImageProcessor>(effect);
            } else {
                auto bandsOnly = std::make_unique<BandsOnly>(effect);
                if (c.band)
                    bandsOnly->band = c.band;
                processor = std::move(bandsOnly);
            }
            processor->setDstImg(dst.get());
            processor->setGPURenderArgs(args);
            processor->setRenderWindow(args.renderWindow);
            processor->process();
        };
        testhost::RenderRequest request;
        request.cudaEnabled = c.cuda;
        EXPECT_EQ(i->render(request), c.status) << c.what;
    }
    EXPECT_TRUE(refused().empty()) << "images are released when a render fails";
}

// An image fetched from the host shows its bounds, rows and pixels as the host laid them out.
TEST_F(Layer, ImagesFromTheHost)
{
    // A 20 × 9 frame with a negative left edge and 12 padding bytes a row, so correct addresses
    // depend on the host's row bytes and origin.
    auto i = instance(HostConfig(), OfxRectI{-3, 5, 17, 14}, 12);
    ASSERT_TRUE(i);
    const std::shared_ptr<testhost::TestImage> source = i->clip("Source").image();
    hooks().render = [&](TestEffect& effect, const OFX::RenderArguments& args) {
        std::unique_ptr<OFX::Image> image(effect.source->fetchImage(args.time));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->getBounds().x1, -3);
        EXPECT_EQ(image->getBounds().y2, 14);
        EXPECT_EQ(image->getRowBytes(), source->rowBytes());
        EXPECT_EQ(image->getPixelDepth(), OFX::eBitDepthFloat);
        EXPECT_EQ(image->getPixelComponents(), OFX::ePixelComponentRGBA);
        // The four corner pixels and one inside. x2 and y2 are exclusive, so (16, 13) is the last
        // pixel and (17, 13) lies just past it.
        for (auto [x, y] : {std::pair{-3, 5}, {16, 5}, {-3, 13}, {16, 13}, {4, 9}})
            EXPECT_EQ(image->getPixelAddress(x, y), source->pixelAddress(x, y)) << x << "," << y;
        EXPECT_EQ(image->getPixelAddress(17, 13), nullptr);
        EXPECT_EQ(effect.source->getPixelComponentCount(), 4);
        EXPECT_TRUE(effect.source->isConnected());
    };
    EXPECT_EQ(i->render(), kOfxStatOK);
    EXPECT_TRUE(refused().empty()) << "the image was released";
}

TEST_F(Layer, ParameterValuesKeysAndEditBlocks)
{
    auto i = instance();
    ASSERT_TRUE(i);
    hooks().changedParam = [](TestEffect& effect, const OFX::InstanceChangedArgs&, const std::string&) {
        // Every value write below must be recorded under the block name "Test"; the loop after the
        // action checks this.
        effect.beginEditBlock("Test");
        OFX::DoubleParam* amount = effect.fetchDoubleParam("amount");
        amount->setValue(0.25);
        EXPECT_EQ(amount->getValue(), 0.25);
        OFX::IntParam* count = effect.fetchIntParam("count");
        count->setValueAtTime(0, 3);
        count->setValueAtTime(10, 7);
        EXPECT_EQ(count->getNumKeys(), 2u);
        EXPECT_EQ(count->getValueAtTime(10), 7);
        count->deleteAllKeys();
        EXPECT_EQ(count->getNumKeys(), 0u);
        effect.fetchStringParam("text")->setValue("hello");
        effect.fetchCustomParam("blob")->setValue("AAAA");
        effect.endEditBlock();
        EXPECT_EQ(effect.fetchStringParam("text")->getValue(), "hello");
        EXPECT_EQ(effect.fetchCustomParam("blob")->getValueAtTime(3), "AAAA");
        EXPECT_EQ(effect.fetchDoubleParam("amount"), amount) << "fetched once, kept";
        effect.fetchPushButtonParam("button")->setEnabled(false);
    };
    EXPECT_EQ(i->changeParam("button"), kOfxStatOK);
    EXPECT_TRUE(refused().empty());
    // ASSERT_FALSE keeps the loop below from passing trivially when nothing was written.
    std::vector<testhost::ValueWrite> writes = host->journal().valueWrites();
    ASSERT_FALSE(writes.empty());
    for (const testhost::ValueWrite& w : writes)
        EXPECT_EQ(w.editBlock, "Test") << w.param;
    EXPECT_EQ(i->param("text").getString(), "hello");
    // setEnabled(false) reached the host as the integer property 0.
    EXPECT_EQ(i->param("button").properties().getInt(kOfxParamPropEnabled), 0);
}

TEST_F(Layer, FetchingAParameterAsAnotherKindFails)
{
    auto i = instance();
    ASSERT_TRUE(i);
    // A double parameter fetched as an int, a custom parameter fetched as a string, and a name
    // that does not exist.
    const std::function<void(TestEffect&)> wrong[] = {
        [](TestEffect& e) { e.fetchIntParam("amount"); },
        [](TestEffect& e) { e.fetchStringParam("blob"); },
        [](TestEffect& e) { e.fetchDoubleParam("nosuchparam"); },
    };
    for (const auto& fetch : wrong) {
        hooks().changedParam = [&](TestEffect& effect, const OFX::InstanceChangedArgs&, const std::string&) {
            // The correct fetch runs first, so the failure can only come from the wrong fetch that
            // follows.
            effect.fetchDoubleParam("amount");
            fetch(effect);
        };
        OfxStatus status = i->instanceChanged(kOfxTypeParameter, "amount");
        EXPECT_NE(status, kOfxStatOK);
        // kOfxStatReplyDefault would tell the host the action was left to it, so it is ruled out
        // as well as OK.
        EXPECT_NE(status, kOfxStatReplyDefault);
    }
}

TEST_F(Layer, InstanceChangesCarryReasonTimeAndName)
{
    auto i = instance();
    ASSERT_TRUE(i);
    std::vector<std::string> seen;
    // changeBracket records the begin and end actions, each with the reason it was given.
    hooks().changeBracket = [&](const char* what, OFX::InstanceChangeReason reason) {
        seen.push_back(std::string(what) + " " + std::to_string(reason));
    };
    hooks().changedParam = [&](TestEffect&, const OFX::InstanceChangedArgs& args, const std::string& name) {
        seen.push_back(name + " " + std::to_string(args.reason) + " " + std::to_string(args.time));
    };
    const std::pair<const char*, OFX::InstanceChangeReason> reasons[] = {
        {kOfxChangeUserEdited, OFX::eChangeUserEdit},
        {kOfxChangePluginEdited, OFX::eChangePluginEdit},
        {kOfxChangeTime, OFX::eChangeTime},
    };
    for (const auto& [text, reason] : reasons) {
        seen.clear();
        EXPECT_EQ(i->changeParam("count", text, 7.5), kOfxStatOK);
        const std::string r = std::to_string(reason);
        // Each reason must reach begin, the parameter change and end alike, and the time 7.5 must
        // pass through unchanged.
        EXPECT_EQ(seen, (std::vector<std::string>{"begin " + r, "count " + r + " " + std::to_string(7.5), "end " + r}))
            << text;
    }
}

TEST_F(Layer, IsIdentityAnswersWithClipAndTime)
{
    auto i = instance();
    ASSERT_TRUE(i);
    // kOfxStatReplyDefault is the answer when no isIdentity hook is set.
    EXPECT_EQ(i->isIdentity(2).status, kOfxStatReplyDefault);
    hooks().isIdentity = [](TestEffect& effect, const OFX::IsIdentityArguments& args, OFX::Clip*& clip, double& time) {
        clip = effect.source;
        time = args.time + 1;
        return true;
    };
    // The hook picks the source clip at time + 1, so a request at 2 returns clip "Source" and time
    // 3.
    testhost::IdentityAnswer answer = i->isIdentity(2);
    EXPECT_EQ(answer.status, kOfxStatOK);
    EXPECT_EQ(answer.clip, "Source");
    EXPECT_EQ(answer.time, 3);
}

// An instance whose construction fails is refused with a status and leaves nothing behind.
TEST_F(Layer, FailedConstructionRefusesTheInstance)
{
    // The hook replaces the filter description with one that defines only the Source clip; the
    // instance built from it is expected to be refused.
    hooks().describeInContext = [](OFX::ImageEffectDescriptor& desc, OFX::ContextEnum) {
        desc.defineClip("Source")->addSupportedComponent(OFX::ePixelComponentRGBA);
    };
    OfxStatus status = kOfxStatOK;
    // The status comes back through the out-parameter, since the instance pointer is null.
    std::unique_ptr<testhost::Instance> i = described().createInstance(kOfxImageEffectContextFilter, &status);
    EXPECT_FALSE(i);
    EXPECT_NE(status, kOfxStatOK);
}

} // namespace
