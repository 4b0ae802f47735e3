// The host drives a plug-in through its whole life: load, describe, describe in context,
// create, instance changes, render (CPU and OpenCL), is-identity, destroy and unload.
#include "tests/host/FakePlugin.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

using namespace testhost;

namespace {

// The host is built first, then the fake plug-in is reset before its bundle is taken, so each test
// starts from the plug-in's reset state.
class Lifecycle : public ::testing::Test {
protected:
    explicit Lifecycle(HostConfig config = HostConfig()) : host(config)
    {
        fake.reset();
        bundle = fake.bundle();
    }

    // EXPECT is used rather than ASSERT so the plug-in is still returned and the test can go on
    // after a failed step.
    Plugin& described()
    {
        Plugin& p = bundle->plugin(0);
        EXPECT_EQ(p.load(), kOfxStatReplyDefault);
        EXPECT_EQ(p.describe(), kOfxStatOK);
        EXPECT_EQ(p.describeInContext(kOfxImageEffectContextFilter), kOfxStatOK);
        return p;
    }

    // The source is copied into the source clip. The output clip is left for the caller to set.
    std::unique_ptr<Instance> instanceWith(const TestImage& source)
    {
        auto instance = described().createInstance(kOfxImageEffectContextFilter);
        EXPECT_TRUE(instance);
        instance->clip(kOfxImageEffectSimpleSourceClipName).setImage(std::make_shared<TestImage>(source));
        return instance;
    }

    TestHost host;
    FakePlugin& fake = FakePlugin::get();
    std::unique_ptr<Bundle> bundle;
};

// Any step that skips or repeats an action shows up in the journal comparison at the end, which
// expects describe in context twice: once for filter and once for general.
TEST_F(Lifecycle, RunsEveryActionInOrder)
{
    ASSERT_EQ(bundle->pluginCount(), 1);
    Plugin& p = bundle->plugin(0);
    EXPECT_EQ(p.identifier(), "test.FakeCopy");
    EXPECT_EQ(p.api(), kOfxImageEffectPluginApi);
    EXPECT_EQ(p.versionMajor(), 2u);
    EXPECT_EQ(p.versionMinor(), 3u);
    described();
    EXPECT_EQ(p.describeInContext(kOfxImageEffectContextGeneral), kOfxStatOK);
    EXPECT_EQ(p.descriptor().properties().getStrings(kOfxImageEffectPropSupportedContexts),
              (std::vector<std::string>{kOfxImageEffectContextFilter, kOfxImageEffectContextGeneral}));
    EXPECT_EQ(p.descriptor().properties().getString(kOfxPluginPropFilePath), "/fake/FakeCopy.ofx.bundle");
    Effect& general = p.contextDescriptor(kOfxImageEffectContextGeneral);
    ASSERT_EQ(general.clips().size(), 2u);
    EXPECT_EQ(general.params().params().front()->name(), "gain");
    // The label set during describe must carry over into the general context's descriptor.
    EXPECT_EQ(general.properties().getString(kOfxPropLabel), "Fake copy") << "starts from describe";

    auto instance = p.createInstance(kOfxImageEffectContextFilter);
    ASSERT_TRUE(instance);
    EXPECT_EQ(instance->properties().getString(kOfxImageEffectPropContext), kOfxImageEffectContextFilter);
    EXPECT_EQ(instance->param("gain").getDouble(), 1.0) << "instances start at the default";
    // The fake answers destroy with the default reply. The host must still record the action.
    EXPECT_EQ(instance->destroy(), kOfxStatReplyDefault);
    instance.reset();
    p.unload();
    EXPECT_EQ(host.journal().actionNames(),
              (std::vector<std::string>{kOfxActionLoad, kOfxActionDescribe, kOfxImageEffectActionDescribeInContext,
                                        kOfxImageEffectActionDescribeInContext, kOfxActionCreateInstance,
                                        kOfxActionDestroyInstance, kOfxActionUnload}));
    EXPECT_TRUE(host.journal().refusedCalls().empty());
}

// Bounds are x1, y1, x2, y2. For example, {-4, 3, 12, 11} is 16 by 8 pixels starting at a negative
// x.
struct Format {
    Depth depth;
    Components components;
    OfxRectI bounds;
    int padding;
};

class RenderFormats : public Lifecycle, public ::testing::WithParamInterface<Format> {};

TEST_P(RenderFormats, CopyPluginReproducesTheSource)
{
    const Format f = GetParam();
    const TestImage source = TestImage::gradient(f.depth, f.components, f.bounds, f.padding);
    auto instance = instanceWith(source);
    // The output gets 8 more padding than the source, so source and output layouts differ and
    // paddingIntact can catch writes outside the pixels.
    auto output = std::make_shared<TestImage>(f.depth, f.components, f.bounds, f.padding + 8);
    instance->clip(kOfxImageEffectOutputClipName).setImage(output);
    RenderRequest request;
    request.time = 3.0;
    EXPECT_EQ(instance->render(request), kOfxStatOK);
    std::string why;
    EXPECT_TRUE(output->samePixels(source, &why)) << why;
    EXPECT_TRUE(output->paddingIntact());
    EXPECT_EQ(instance->clip(kOfxImageEffectSimpleSourceClipName).fetchTimes(), std::vector<double>{3.0});
    EXPECT_TRUE(host.journal().refusedCalls().empty());
}

// Covers each depth with RGBA, RGB or Alpha, negative origins, a one-pixel-high row, a one-pixel
// image and several padding values.
INSTANTIATE_TEST_SUITE_P(
    AllFormats, RenderFormats,
    ::testing::Values(Format{Depth::Byte, Components::RGBA, {0, 0, 16, 9}, 0},
                      Format{Depth::Byte, Components::RGB, {-4, 3, 12, 11}, 5},
                      Format{Depth::Short, Components::RGBA, {100, 50, 117, 60}, 2},
                      Format{Depth::Short, Components::Alpha, {0, 0, 7, 7}, 0},
                      Format{Depth::Float, Components::RGBA, {-8, -8, 8, 8}, 12},
                      Format{Depth::Float, Components::RGB, {0, 0, 33, 1}, 0},
                      Format{Depth::Float, Components::Alpha, {1, 1, 2, 2}, 4}));

TEST_F(Lifecycle, RenderGivesTheWindowTimeAndGpuFlags)
{
    auto instance = instanceWith(TestImage::gradient(Depth::Float, Components::RGBA, {0, 0, 8, 8}));
    std::map<std::string, int> ints;
    // The queue starts as a non-null pointer, so finding nullptr afterwards proves that the getter
    // wrote it.
    void* queue = &ints;
    fake.handlers[kOfxImageEffectActionRender] = [&](const void* h, OfxPropertySetHandle in, OfxPropertySetHandle) {
        for (const char* name : {kOfxImageEffectPropOpenCLEnabled, kOfxImageEffectPropCudaEnabled,
                                 kOfxImageEffectPropMetalEnabled, kOfxImageEffectPropSequentialRenderStatus})
            fake.props->propGetInt(in, name, 0, &ints[name]);
        int window[4];
        fake.props->propGetIntN(in, kOfxImageEffectPropRenderWindow, 4, window);
        // The window {2, 0, 8, 5} is read as x1, y1, x2, y2, so index 0 gives 2 and index 3 gives
        // 5.
        ints["x1"] = window[0];
        ints["y2"] = window[3];
        fake.props->propGetPointer(in, kOfxImageEffectPropMetalCommandQueue, 0, &queue);
        // The arguments are the host's: writing them is refused.
        ints["write"] = fake.props->propSetInt(in, kOfxImageEffectPropCudaEnabled, 0, 0);
        OfxPropertySetHandle effectProps;
        fake.effects->getPropertySet((OfxImageEffectHandle)h, &effectProps);
        return kOfxStatOK;
    };
    RenderRequest r;
    // OpenCL is left off while CUDA and Metal are on, so each flag is checked for both values.
    r.window = OfxRectI{2, 0, 8, 5};
    r.cudaEnabled = true;
    r.metalEnabled = true;
    r.metalQueue = nullptr;
    r.sequential = true;
    EXPECT_EQ(instance->render(r), kOfxStatOK);
    EXPECT_EQ(ints[kOfxImageEffectPropOpenCLEnabled], 0);
    EXPECT_EQ(ints[kOfxImageEffectPropCudaEnabled], 1);
    EXPECT_EQ(ints[kOfxImageEffectPropMetalEnabled], 1);
    EXPECT_EQ(ints[kOfxImageEffectPropSequentialRenderStatus], 1);
    EXPECT_EQ(ints["x1"], 2);
    EXPECT_EQ(ints["y2"], 5);
    EXPECT_EQ(queue, nullptr);
    EXPECT_EQ(ints["write"], kOfxStatErrValue);
}

TEST_F(Lifecycle, OpenCLRenderHandsOverBuffersOnTheQueue)
{
    std::unique_ptr<OpenCLQueue> cl;
    try {
        // The test is skipped when no OpenCL queue can be made on the machine running it.
        cl = std::make_unique<OpenCLQueue>();
    } catch (const std::exception& e) {
        GTEST_SKIP() << e.what();
    }
    EXPECT_FALSE(cl->deviceName().empty());
    const TestImage source = TestImage::gradient(Depth::Float, Components::RGBA, {0, 0, 31, 17});
    auto instance = instanceWith(source);
    RenderRequest r;
    r.openCLEnabled = true;
    r.openCLQueue = cl->queue();
    EXPECT_EQ(instance->render(r), kOfxStatOK);
    std::string why;
    EXPECT_TRUE(instance->clip(kOfxImageEffectOutputClipName).image()->samePixels(source, &why)) << why;
}

TEST_F(Lifecycle, InstanceChangesCarryTypeNameReasonAndTime)
{
    auto instance = instanceWith(TestImage(Depth::Float, Components::RGBA, {0, 0, 2, 2}));
    std::vector<std::string> heard;
    auto listen = [&](const char* action) {
        // action is captured by value because listen's parameter is gone once listen returns.
        fake.handlers[action] = [&, action](const void*, OfxPropertySetHandle in, OfxPropertySetHandle) {
            char* reason = nullptr;
            fake.props->propGetString(in, kOfxPropChangeReason, 0, &reason);
            std::string line = std::string(action) + " " + reason;
            char* name = nullptr;
            double time = -1;
            // Only the instance-changed action carries a name, so begin and end lines stop at the
            // reason.
            if (fake.props->propGetString(in, kOfxPropName, 0, &name) == kOfxStatOK) {
                char* type = nullptr;
                fake.props->propGetString(in, kOfxPropType, 0, &type);
                fake.props->propGetDouble(in, kOfxPropTime, 0, &time);
                line += std::string(" ") + type + " " + name + " " + std::to_string(int(time));
            }
            heard.push_back(line);
            return kOfxStatOK;
        };
    };
    listen(kOfxActionBeginInstanceChanged);
    listen(kOfxActionInstanceChanged);
    listen(kOfxActionEndInstanceChanged);
    // The journal is cleared here so that actions()[1] below is the instance-changed action from
    // changeParam.
    host.journal().clear();
    // setDouble changes the value without raising any action, so the first line heard comes from
    // changeParam.
    instance->param("gain").setDouble(0.5);
    EXPECT_EQ(instance->changeParam("gain", kOfxChangeUserEdited, 7.0), kOfxStatOK);
    EXPECT_EQ(instance->instanceChanged(kOfxTypeClip, kOfxImageEffectSimpleSourceClipName, kOfxChangeTime, 2.0),
              kOfxStatOK);
    // changeParam wraps its change in begin and end actions. The clip change at time 2 gives a
    // single instance-changed line.
    EXPECT_EQ(heard, (std::vector<std::string>{
                         "OfxActionBeginInstanceChanged OfxChangeUserEdited",
                         "OfxActionInstanceChanged OfxChangeUserEdited OfxTypeParameter gain 7",
                         "OfxActionEndInstanceChanged OfxChangeUserEdited",
                         "OfxActionInstanceChanged OfxChangeTime OfxTypeClip Source 2",
                     }));
    EXPECT_EQ(host.journal().actions()[1].detail, "gain OfxChangeUserEdited at 7.000000");
}

TEST_F(Lifecycle, ThePluginHearsOfItsOwnEditsAfterTheAction)
{
    auto instance = instanceWith(TestImage(Depth::Float, Components::RGBA, {0, 0, 2, 2}));
    std::vector<std::string> changed;
    fake.handlers[kOfxActionInstanceChanged] = [&](const void* h, OfxPropertySetHandle in, OfxPropertySetHandle) {
        char *name = nullptr, *reason = nullptr;
        fake.props->propGetString(in, kOfxPropName, 0, &name);
        fake.props->propGetString(in, kOfxPropChangeReason, 0, &reason);
        changed.push_back(std::string(name) + " " + reason);
        if (std::string(name) == "gain") {
            OfxParamSetHandle set;
            fake.effects->getParamSet((OfxImageEffectHandle)h, &set);
            OfxParamHandle status;
            fake.params->paramGetHandle(set, "status", &status, nullptr);
            // The edit is made inside the action. The second line below shows that it is reported
            // as plugin-edited, after this handler returns.
            fake.params->paramSetValue(status, "busy");
        }
        return kOfxStatOK;
    };
    EXPECT_EQ(instance->changeParam("gain"), kOfxStatOK);
    EXPECT_EQ(changed, (std::vector<std::string>{"gain OfxChangeUserEdited", "status OfxChangePluginEdited"}));
    EXPECT_EQ(instance->param("status").getString(), "busy");
}

TEST_F(Lifecycle, RestoredValuesAreThereWhenTheInstanceIsCreated)
{
    Plugin& p = described();
    double gainAtCreation = 0;
    fake.handlers[kOfxActionCreateInstance] = [&](const void* h, OfxPropertySetHandle, OfxPropertySetHandle) {
        OfxParamSetHandle set;
        fake.effects->getParamSet((OfxImageEffectHandle)h, &set);
        OfxParamHandle gain;
        fake.params->paramGetHandle(set, "gain", &gain, nullptr);
        fake.params->paramGetValue(gain, &gainAtCreation);
        return kOfxStatOK;
    };
    auto instance = p.createInstance(kOfxImageEffectContextFilter, nullptr,
                                     [](Instance& i) { i.param("gain").setDouble(0.25); });
    ASSERT_TRUE(instance);
    EXPECT_EQ(gainAtCreation, 0.25);
}

TEST_F(Lifecycle, AFailedCreationIsNeverDestroyed)
{
    Plugin& p = described();
    fake.handlers[kOfxActionCreateInstance] = [](const void*, OfxPropertySetHandle, OfxPropertySetHandle) {
        return kOfxStatErrMemory;
    };
    OfxStatus status = kOfxStatOK;
    EXPECT_EQ(p.createInstance(kOfxImageEffectContextFilter, &status), nullptr);
    EXPECT_EQ(status, kOfxStatErrMemory);
    // The last action the plug-in saw is create, so no destroy followed the failed creation.
    EXPECT_EQ(fake.seen.back(), kOfxActionCreateInstance);
}

// As while a window runs inside an instance-changed action: the host renders meanwhile.
TEST_F(Lifecycle, AnotherThreadMayRenderWhileAnActionBlocks)
{
    const TestImage source = TestImage::gradient(Depth::Float, Components::RGBA, {0, 0, 8, 8});
    auto instance = instanceWith(source);
    std::promise<void> rendered;
    std::shared_future<void> done = rendered.get_future().share();
    // The instance-changed action blocks until the render below has finished. If render waited for
    // the action, this test would never finish.
    fake.handlers[kOfxActionInstanceChanged] = [done](const void*, OfxPropertySetHandle, OfxPropertySetHandle) {
        done.wait();
        return kOfxStatOK;
    };
    OfxStatus changed = kOfxStatFailed;
    std::thread interfaceThread([&] { changed = instance->changeParam("gain"); });
    EXPECT_EQ(instance->render(), kOfxStatOK);
    rendered.set_value();
    interfaceThread.join();
    EXPECT_EQ(changed, kOfxStatOK);
    EXPECT_TRUE(instance->clip(kOfxImageEffectOutputClipName).image()->samePixels(source));
}

TEST_F(Lifecycle, IsIdentityAnswersWithClipAndTime)
{
    auto instance = instanceWith(TestImage(Depth::Float, Components::RGBA, {0, 0, 2, 2}));
    // With no handler installed, the plug-in answers is-identity with the default reply.
    IdentityAnswer none = instance->isIdentity(4.0);
    EXPECT_EQ(none.status, kOfxStatReplyDefault);
    fake.handlers[kOfxImageEffectActionIsIdentity] = [&](const void*, OfxPropertySetHandle, OfxPropertySetHandle out) {
        fake.props->propSetString(out, kOfxPropName, 0, kOfxImageEffectSimpleSourceClipName);
        fake.props->propSetDouble(out, kOfxPropTime, 0, 2.0);
        return kOfxStatOK;
    };
    IdentityAnswer yes = instance->isIdentity(4.0);
    EXPECT_EQ(yes.status, kOfxStatOK);
    EXPECT_EQ(yes.clip, kOfxImageEffectSimpleSourceClipName);
    EXPECT_EQ(yes.time, 2.0);
}

TEST_F(Lifecycle, RecordsImagesNotReleasedAndAbortQueries)
{
    auto instance = instanceWith(TestImage(Depth::Byte, Components::RGBA, {0, 0, 4, 4}));
    fake.handlers[kOfxImageEffectActionRender] = [&](const void* h, OfxPropertySetHandle, OfxPropertySetHandle) {
        auto effect = (OfxImageEffectHandle)h;
        OfxImageClipHandle src;
        fake.effects->clipGetHandle(effect, kOfxImageEffectSimpleSourceClipName, &src, nullptr);
        OfxPropertySetHandle image;
        fake.effects->clipGetImage(src, 0.0, nullptr, &image);
        // Abort is set before the render, so abort() returns true, the render fails, and one abort
        // query is counted.
        return fake.effects->abort(effect) ? kOfxStatFailed : kOfxStatOK;
    };
    instance->setAbort(true);
    EXPECT_EQ(instance->render(), kOfxStatFailed);
    EXPECT_EQ(instance->abortQueries(), 1);
    // The image fetched here is never released. The host records that as one refused
    // clipReleaseImage, and no image is outstanding afterwards.
    const auto refused = host.journal().refusedCalls();
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].function, "clipReleaseImage");
    EXPECT_EQ(instance->effect().outstandingImages(), 0u);
}

TEST_F(Lifecycle, ImageHandlesDieWithTheirRelease)
{
    auto instance = instanceWith(TestImage(Depth::Byte, Components::RGBA, {0, 0, 4, 4}));
    std::vector<OfxStatus> got;
    fake.handlers[kOfxImageEffectActionRender] = [&](const void* h, OfxPropertySetHandle, OfxPropertySetHandle) {
        OfxImageClipHandle src;
        fake.effects->clipGetHandle((OfxImageEffectHandle)h, kOfxImageEffectSimpleSourceClipName, &src, nullptr);
        OfxPropertySetHandle image;
        got.push_back(fake.effects->clipGetImage(src, 0.0, nullptr, &image));
        got.push_back(fake.effects->clipReleaseImage(image));
        got.push_back(fake.effects->clipReleaseImage(image));
        void* data;
        got.push_back(fake.props->propGetPointer(image, kOfxImagePropData, 0, &data));
        return kOfxStatOK;
    };
    EXPECT_EQ(instance->render(), kOfxStatOK);
    // Only the first release succeeds. A second release and a property read on the released handle
    // both get a bad handle.
    EXPECT_EQ(got, (std::vector<OfxStatus>{kOfxStatOK, kOfxStatOK, kOfxStatErrBadHandle, kOfxStatErrBadHandle}));

    OfxImageClipHandle described;
    fake.effects->clipGetHandle(bundle->plugin(0).contextDescriptor(kOfxImageEffectContextFilter).handle(),
                                kOfxImageEffectSimpleSourceClipName, &described, nullptr);
    OfxPropertySetHandle image;
    EXPECT_EQ(fake.effects->clipGetImage(described, 0.0, nullptr, &image), kOfxStatErrBadHandle)
        << "a described clip has no images";
}

TEST_F(Lifecycle, UnconnectedClipGivesNoImage)
{
    Plugin& p = described();
    auto instance = p.createInstance(kOfxImageEffectContextFilter);
    instance->clip(kOfxImageEffectOutputClipName).setImage(std::make_shared<TestImage>(Depth::Float, Components::RGBA, OfxRectI{0, 0, 2, 2}));
    // The source clip never got an image, so it reports itself unconnected and the render fails.
    EXPECT_EQ(instance->render(), kOfxStatFailed);
    EXPECT_EQ(instance->clip(kOfxImageEffectSimpleSourceClipName).properties().getInt(kOfxImageClipPropConnected), 0);
}

TEST_F(Lifecycle, ClipsAreDefinedOnlyInContextAndOnce)
{
    Plugin& p = bundle->plugin(0);
    p.load();
    fake.handlers[kOfxActionDescribe] = [&](const void* h, OfxPropertySetHandle, OfxPropertySetHandle) {
        OfxPropertySetHandle clip;
        return fake.effects->clipDefine((OfxImageEffectHandle)h, "Source", &clip);
    };
    // Defining a clip during describe, outside a context, returns a bad handle.
    EXPECT_EQ(p.describe(), kOfxStatErrBadHandle);
    fake.handlers[kOfxImageEffectActionDescribeInContext] = [&](const void* h, OfxPropertySetHandle,
                                                                 OfxPropertySetHandle) {
        OfxPropertySetHandle clip;
        fake.effects->clipDefine((OfxImageEffectHandle)h, "Source", &clip);
        return fake.effects->clipDefine((OfxImageEffectHandle)h, "Source", &clip);
    };
    // A second definition under the same name returns ErrExists.
    EXPECT_EQ(p.describeInContext(kOfxImageEffectContextFilter), kOfxStatErrExists);
}

TEST(LoadFailures, BundleErrorsAreClear)
{
    EXPECT_THROW(Bundle::open("/nonexistent/Nothing.ofx.bundle"), BundleError);
    // A directory that exists but is no bundle is refused just like a missing path.
    EXPECT_THROW(Bundle::open("/tmp"), BundleError);
}

class WithoutOptionalSuites : public Lifecycle {
protected:
    static HostConfig config()
    {
        HostConfig c;
        // Withholds the progress, time line and message suites, so fetching them returns null and
        // the plug-in has to render without them.
        c.withheldSuites = {kOfxProgressSuite, kOfxTimeLineSuite, kOfxMessageSuite};
        return c;
    }
    WithoutOptionalSuites() : Lifecycle(config()) {}
};

TEST_F(WithoutOptionalSuites, PluginStillRuns)
{
    auto instance = instanceWith(TestImage::gradient(Depth::Float, Components::RGB, {0, 0, 4, 4}));
    EXPECT_EQ(instance->render(), kOfxStatOK);
    // Version 1 of the withheld progress suite comes back null.
    EXPECT_EQ(fake.fetch(kOfxProgressSuite, 1), nullptr);
}

}  // namespace
