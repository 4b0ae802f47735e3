// The built Huemill bundle driven through its whole life by the test host.
#include "ofx/api/OfxApi.h"
#include "tests/host/TestHostApi.h"
#include "tests/testutil/MachineLock.h"

#include <gtest/gtest.h>

#include <set>

using namespace testhost;

namespace {

class HuemillBundle : public ::testing::Test {
protected:
    // Members are built in declaration order: the shared-files lock, then the host, then the
    // bundle, so opening happens with a host current and the bundle closes before the host goes
    // away.
    explicit HuemillBundle(HostConfig config = HostConfig())
        : host(std::move(config)), bundle(Bundle::open(HUEMILL_BUNDLE_DIR))
    {
    }

    // EXPECT rather than ASSERT keeps a test running past a failed step, and it still returns the
    // plug-in; createInstance needs both context descriptors made here.
    Plugin& describedPlugin()
    {
        Plugin& p = bundle->plugin(0);
        EXPECT_EQ(p.load(), kOfxStatOK);
        EXPECT_EQ(p.describe(), kOfxStatOK);
        for (const char* context : {kOfxImageEffectContextFilter, kOfxImageEffectContextGeneral})
            EXPECT_EQ(p.describeInContext(context), kOfxStatOK) << context;
        return p;
    }

    // Its instances map the real shared files.
    SharedFilesLock sharedFiles{MachineLock::Mode::Shared};
    TestHost host;
    std::unique_ptr<Bundle> bundle;
};

TEST_F(HuemillBundle, OffersOneImageEffectWithItsIdentity)
{
    // ASSERT stops the test before plugin(0) when the count is wrong.
    ASSERT_EQ(bundle->pluginCount(), 1);
    Plugin& p = bundle->plugin(0);
    EXPECT_EQ(p.api(), kOfxImageEffectPluginApi);
    EXPECT_EQ(p.apiVersion(), 1);
    EXPECT_EQ(p.identifier(), "openfx.HuemillPlugin");
    EXPECT_EQ(p.versionMajor(), 1u);
    EXPECT_EQ(p.versionMinor(), 0u);
}

// One case of the parameterized lifecycle test: the shape of both the source and the output image.
struct Frame {
    Depth depth;
    Components components;
    OfxRectI bounds;
    int padding;
};

class HuemillLifecycle : public HuemillBundle, public ::testing::WithParamInterface<Frame> {};

// Load, describe, describe in both contexts, create, render once, destroy, unload: without
// a LUT the render copies the source, and the plug-in never misuses the host.
TEST_P(HuemillLifecycle, RendersTheSourceUnchangedThroughTheWholeLifeCycle)
{
    const Frame f = GetParam();
    Plugin& p = describedPlugin();
    EXPECT_EQ(p.descriptor().properties().getString(kOfxPropLabel), "HUEMILL OFX Plugin");
    EXPECT_EQ(p.descriptor().properties().getString(kOfxImageEffectPluginPropGrouping), "Color");

    OfxStatus created = kOfxStatFailed;
    std::unique_ptr<Instance> instance = p.createInstance(kOfxImageEffectContextFilter, &created);
    // ASSERT stops before the null instance would be used; created holds the plug-in's refusal.
    ASSERT_TRUE(instance) << "create instance failed with " << created;
    const auto source = std::make_shared<TestImage>(TestImage::gradient(f.depth, f.components, f.bounds, f.padding));
    instance->clip(kOfxImageEffectSimpleSourceClipName).setImage(source);
    // The output has the same depth, components, bounds and padding as the source, so samePixels
    // can compare them directly.
    auto output = std::make_shared<TestImage>(f.depth, f.components, f.bounds, f.padding);
    instance->clip(kOfxImageEffectOutputClipName).setImage(output);

    // No LUT is set, so the render must leave the source unchanged in the output.
    EXPECT_EQ(instance->render(), kOfxStatOK);
    std::string why;
    EXPECT_TRUE(output->samePixels(*source, &why)) << why;
    EXPECT_TRUE(output->paddingIntact());
    // destroy runs while the instance exists, then reset frees it before unload, the order a host
    // follows.
    EXPECT_EQ(instance->destroy(), kOfxStatOK);
    instance.reset();
    EXPECT_EQ(p.unload(), kOfxStatOK);

    const std::vector<std::string> actions = host.journal().actionNames();
    // Only the ends are pinned, since the host may run further actions in between.
    ASSERT_GE(actions.size(), 7u);
    EXPECT_EQ(actions.front(), kOfxActionLoad);
    EXPECT_EQ(actions.back(), kOfxActionUnload);
    // Any call the host refused during the whole life fails the test.
    for (const RefusedCall& r : host.journal().refusedCalls())
        ADD_FAILURE() << "host refused " << r.function << " " << r.detail << " with status " << r.status;
}

// The second frame spans x from -5 to 27 and y from 7 to 20, a 32 by 13 image off the origin with
// padding 12, against 64 by 36 at the origin without padding.
INSTANTIATE_TEST_SUITE_P(Frames, HuemillLifecycle,
                         ::testing::Values(Frame{Depth::Float, Components::RGBA, {0, 0, 64, 36}, 0},
                                           Frame{Depth::Byte, Components::RGBA, {-5, 7, 27, 20}, 12}));

TEST_F(HuemillBundle, DescribesTheSameClipsInEveryContext)
{
    Plugin& p = describedPlugin();
    // Clips then parameters, in descriptor order; comparing vectors makes order matter, not just
    // membership.
    auto names = [&](const char* context) {
        std::vector<std::string> out;
        for (const auto& c : p.contextDescriptor(context).clips())
            out.push_back(c->name());
        for (const auto& param : p.contextDescriptor(context).params().params())
            out.push_back(param->name());
        return out;
    };
    EXPECT_EQ(names(kOfxImageEffectContextFilter), names(kOfxImageEffectContextGeneral));
    // The source clip must be described first.
    EXPECT_EQ(names(kOfxImageEffectContextFilter).front(), kOfxImageEffectSimpleSourceClipName);
}

// The host refuses a misused property with the status the API gives it, whoever asks.
TEST_F(HuemillBundle, StrictHostRefusesAMisusedProperty)
{
    Plugin& p = describedPlugin();
    // The suite is fetched straight from the host, so the calls below come from the test, not the
    // plug-in.
    const OfxPropertySuiteV1* props =
        static_cast<const OfxPropertySuiteV1*>(host.fetchSuite(kOfxPropertySuite, 1));
    OfxPropertySetHandle effect = p.descriptor().properties().handle();
    int i = 0;
    // Label is a string property, so reading it as an int fails with ErrValue; the unknown name
    // gives ErrUnknown, index 1 of the single label gives BadIndex, and a null set gives
    // BadHandle.
    EXPECT_EQ(props->propGetInt(effect, kOfxPropLabel, 0, &i), kOfxStatErrValue);
    EXPECT_EQ(props->propGetInt(effect, "OfxNoSuchProperty", 0, &i), kOfxStatErrUnknown);
    EXPECT_EQ(props->propSetString(effect, kOfxPropLabel, 1, "x"), kOfxStatErrBadIndex);
    EXPECT_EQ(props->propSetString(nullptr, kOfxPropLabel, 0, "x"), kOfxStatErrBadHandle);
    // Exactly four: the plug-in's own load and describe calls must have added no refusals.
    EXPECT_EQ(host.journal().refusedCalls().size(), 4u);
}

// A host of the plain API knows the names the OFX reference gives, and neither the GPU render
// extension nor host overlay handles, like hosts built on the public host-support library.
// The plug-in describes itself, creates an instance and renders there; the host refuses none
// of the properties it sets or reads but those optional ones, which the plug-in offers and
// goes on without.
class HuemillInAPlainHost : public HuemillBundle {
protected:
    static HostConfig plainHost()
    {
        // Everything else stays at the HostConfig defaults; only these two optional features are
        // turned off.
        HostConfig c;
        c.gpuRenderExtension = false;
        c.hostOverlayHandles = false;
        return c;
    }
    HuemillInAPlainHost() : HuemillBundle(plainHost()) {}
};

TEST_F(HuemillInAPlainHost, RefusesOnlyTheOptionalPropertiesItLacks)
{
    Plugin& p = describedPlugin();
    // No status pointer is passed; only a null instance fails the test.
    std::unique_ptr<Instance> instance = p.createInstance(ofx::kImageEffectContextFilter);
    ASSERT_TRUE(instance);
    const auto source = std::make_shared<TestImage>(TestImage::gradient(Depth::Float, Components::RGBA, {0, 0, 16, 8}));
    instance->clip(ofx::kImageEffectSimpleSourceClipName).setImage(source);
    auto output = std::make_shared<TestImage>(Depth::Float, Components::RGBA, OfxRectI{0, 0, 16, 8});
    instance->clip(ofx::kImageEffectOutputClipName).setImage(output);
    EXPECT_EQ(instance->render(), ofx::kStatOK);
    EXPECT_TRUE(output->samePixels(*source));
    EXPECT_EQ(instance->destroy(), ofx::kStatOK);

    const std::set<std::string> optional = {
        ofx::kImageEffectPropOpenGLRenderSupported, ofx::kImageEffectPropOpenCLRenderSupported,
        ofx::kImageEffectPropOpenCLSupported,       ofx::kImageEffectPropCudaRenderSupported,
        ofx::kImageEffectPropCudaStreamSupported,   ofx::kImageEffectPropMetalRenderSupported,
        ofx::kImageEffectPropOpenGLEnabled,         ofx::kImageEffectPropOpenCLEnabled,
        ofx::kImageEffectPropCudaEnabled,           ofx::kImageEffectPropMetalEnabled,
        ofx::kParamPropUseHostOverlayHandle,        ofx::kParamPropHasHostOverlayHandle,
    };
    std::set<std::string> refusedOptional;
    // Each refusal is either on the optional list or fails the test.
    for (const RefusedCall& r : host.journal().refusedCalls()) {
        if (optional.count(r.property))
            refusedOptional.insert(r.property);
        else
            ADD_FAILURE() << "host refused " << r.function << " " << r.detail << " with status " << r.status;
    }
    // Both checks show the plug-in does ask for the optional properties, so the tolerance above is
    // exercised.
    EXPECT_TRUE(refusedOptional.count(ofx::kImageEffectPropOpenCLRenderSupported)) << "GPU support is offered";
    EXPECT_TRUE(refusedOptional.count(ofx::kParamPropUseHostOverlayHandle)) << "host overlay handles are asked for";
}

}  // namespace
