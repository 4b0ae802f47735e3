// The effect instance in the test host, through the bundle, with the OpenCL device of the CPU
// path available (PoCL).
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "tests/effect/EffectHarness.h"
#include "tests/render/TestLuts.h"

using namespace testhost;
using namespace harness;

namespace {

const OfxRectI kBounds{-6, 4, 45, 31};

// In-range colours with an alpha that varies, so that every channel's path shows.
std::shared_ptr<TestImage> sourceImage(const Format& f, OfxRectI bounds = kBounds, int padding = 12)
{
    // Defaults to 12 bytes of row padding over the shared bounds.
    auto image = std::make_shared<TestImage>(f.depth, f.components, bounds, padding);
    image->fill([](int x, int y, int c) {
        // At x 0, y 4, for example, red is 44/96, green 3/88, blue 68/82 and alpha 2/9.
        const float v[4] = {float((x * 37 + y * 11) % 97) / 96.0f, float((x * 5 + y * 23) % 89) / 88.0f,
                            float((x * 13 + y * 7 + 40) % 83) / 82.0f, float((x + y * 3) % 10) / 9.0f};
        return v[c];
    });
    return image;
}

const Lut& twisted33()
{
    // A 33-point LUT, built once and shared by all tests here.
    static const Lut lut = makeLut(twistedTable(33), 33);
    return lut;
}

class InstanceRender : public ::testing::Test, public EffectTest {};

TEST_F(InstanceRender, InstancesAreNumberedInCreationOrder)
{
    // Counted for the process: other tests of this run may have created instances before.
    static int created = 0;
    std::vector<std::unique_ptr<Instance>> instances;
    for (int i = 0; i < 3; ++i) {
        instances.push_back(createInstance());
        // Each new instance's id is the count so far plus its place in this loop.
        EXPECT_EQ(plugin(*instances.back()).getPluginId(), created + i);
    }
    created += 3;
    if (::testing::UnitTest::GetInstance()->test_to_run_count() == 1) {
        // Alone in its process, the first instance is number 0.
        EXPECT_EQ(plugin(*instances.front()).getPluginId(), 0);
    }
}

TEST_F(InstanceRender, NewInstanceCopiesTheSourceWithABypassStatus)
{
    // Indexed by the depth's enum value, so the entries follow Byte, Short, Float.
    const char* const statusByDepth[] = {"CPU bypass 8bit", "CPU bypass 16bit", "CPU bypass 32bit"};
    for (const Format& f : renderFormats()) {
        SCOPED_TRACE(describe(f));
        auto instance = createInstance();
        const auto source = sourceImage(f);
        // No LUT is current, so the render is a copy.
        const auto output = renderCopy(*instance, source);
        std::string why;
        EXPECT_TRUE(output->samePixels(*source, &why)) << why;
        EXPECT_TRUE(output->paddingIntact());
        EXPECT_EQ(deviceStatus(*instance), statusByDepth[int(f.depth)]);
        // The instance does not claim to be an identity; it answers with the default reply.
        EXPECT_EQ(instance->isIdentity().status, kOfxStatReplyDefault);
    }
    // Any host call the effect made that the host refused fails the test.
    for (const RefusedCall& r : host().journal().refusedCalls())
        ADD_FAILURE() << "host refused " << r.function << " " << r.detail;
}

TEST_F(InstanceRender, RefusedFramesFailTheRenderAndWriteNothing)
{
    struct Case {
        const char* label;
        Components output;
        bool withSource;
        OfxStatus expected;
    };
    const Case cases[] = {
        {"alpha-only output", Components::Alpha, true, kOfxStatErrUnsupported},
        {"no source image", Components::RGBA, false, kOfxStatFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto instance = createInstance();
        if (c.withSource)
            instance->clip(kOfxImageEffectSimpleSourceClipName).setImage(sourceImage({Depth::Float, Components::RGBA}));
        auto output = std::make_shared<TestImage>(Depth::Float, c.output, kBounds);
        // Filled with 0.25 so any write shows; only component 0 is checked, since the alpha-only
        // output has just one.
        output->fill([](int, int, int) { return 0.25f; });
        instance->clip(kOfxImageEffectOutputClipName).setImage(output);
        EXPECT_EQ(instance->render(), c.expected);
        for (int y = kBounds.y1; y < kBounds.y2; ++y)
            for (int x = kBounds.x1; x < kBounds.x2; ++x)
                ASSERT_EQ(output->get(x, y, 0), 0.25f);
    }
}

// Rows padded by a whole number of RGBA pixels are handed to the device as they are; other
// paddings and formats go through packed rows.
TEST_F(InstanceRender, LutRendersOnOpenCLLikeTheTetrahedralLookupBlended)
{
    // Each padding, blend and format gets a fresh instance, so no state carries from one case to
    // the next.
    for (const int padding : {12, 32}) {
        for (const float blend : {1.0f, 0.35f}) {
            for (const Format& f : renderFormats()) {
                SCOPED_TRACE(describe(f) + " blend " + std::to_string(blend) + " padding " + std::to_string(padding));
                auto instance = createInstance();
                plugin(*instance).makeLutCurrent(twisted33());
                // The blend parameter is "lutblend"; at 0.35 the expected pixels mix 35% of the
                // looked-up colour with 65% of the source.
                instance->param("lutblend").setDouble(blend);
                const auto source = sourceImage(f, kBounds, padding);
                const auto output = renderCopy(*instance, source);
                EXPECT_EQ(deviceStatus(*instance), "OpenCL");
                std::string why;
                EXPECT_TRUE(output->samePixels(expectedThroughLut(*source, twisted33(), blend), &why,
                                               roundingTolerance(f.depth)))
                    << why;
                EXPECT_TRUE(output->paddingIntact());
            }
        }
    }
}

// No device takes images this wide: the frame goes to the CPU interpolation, and the next
// frame is on OpenCL again.
TEST_F(InstanceRender, FrameBeyondTheDeviceLimitsIsInterpolatedOnTheCpu)
{
    auto instance = createInstance();
    plugin(*instance).makeLutCurrent(twisted33());
    // 131072 pixels by 2 rows with no padding; at 16 bytes a float RGBA pixel that is 2097152
    // bytes a row.
    const auto wide = sourceImage({Depth::Float, Components::RGBA}, OfxRectI{0, 0, 1 << 17, 2}, 0);
    const auto output = renderCopy(*instance, wide);
    EXPECT_EQ(deviceStatus(*instance), "CPU 32bit");
    std::string why;
    EXPECT_TRUE(output->samePixels(expectedThroughLut(*wide, twisted33(), 1.0f), &why, roundingTolerance(Depth::Float)))
        << why;
    // A frame of the usual size right after shows the fallback lasted for one frame only.
    renderCopy(*instance, sourceImage({Depth::Float, Components::RGBA}));
    EXPECT_EQ(deviceStatus(*instance), "OpenCL");
}

TEST_F(InstanceRender, InputRangeOfTheLutIsHonoured)
{
    // An identity table over inputs 0.2 to 1.2, so each output shows only the range mapping.
    const Lut ranged = makeLut(identityTable(17), 17, 0.2f, 1.2f);
    auto instance = createInstance();
    plugin(*instance).makeLutCurrent(ranged);
    auto source = std::make_shared<TestImage>(Depth::Float, Components::RGB, OfxRectI{0, 0, 1, 1});
    // The middle and both ends of the range: 0.7 is expected at 0.5, 0.2 at 0 and 1.2 at 1.
    source->set(0, 0, 0, 0.7f);
    source->set(0, 0, 1, 0.2f);
    source->set(0, 0, 2, 1.2f);
    const auto output = renderCopy(*instance, source);
    EXPECT_NEAR(output->get(0, 0, 0), 0.5f, 1e-5);
    EXPECT_NEAR(output->get(0, 0, 1), 0.0f, 1e-5);
    EXPECT_NEAR(output->get(0, 0, 2), 1.0f, 1e-5);
}

TEST_F(InstanceRender, StatusIsWrittenOnlyWhenItChanges)
{
    auto instance = createInstance();
    const auto source = sourceImage({Depth::Byte, Components::RGBA});
    renderCopy(*instance, source);
    renderCopy(*instance, source);
    // Two bypass renders write the status once, the second finding it unchanged.
    EXPECT_EQ(statusWrites(host()), 1);
    plugin(*instance).makeLutCurrent(twisted33());
    renderCopy(*instance, source);
    renderCopy(*instance, source);
    // Making a LUT current changes the status to OpenCL, which is written once more.
    EXPECT_EQ(statusWrites(host()), 2);
    EXPECT_EQ(deviceStatus(*instance), "OpenCL");
}

TEST(InstanceRenderThreads, WindowSplitOverThreadsWritesExactlyTheWindow)
{
    HostConfig config;
    config.threads = 7;
    // A plain test making its own fixture, so it can ask for 7 host threads.
    EffectTest test(config);
    // Large enough for the window to be cut into several bands.
    const OfxRectI bounds{-6, 4, 250, 140};
    // Inside the bounds on every side, so pixels outside the window must keep the 0.5 fill.
    const OfxRectI window{-1, 9, 230, 126};
    for (const bool withLut : {false, true}) {
        for (const Format& f : renderFormats()) {
            SCOPED_TRACE(describe(f) + (withLut ? " with LUT" : " without LUT"));
            auto instance = test.createInstance();
            if (withLut)
                EffectTest::plugin(*instance).makeLutCurrent(twisted33());
            const auto source = sourceImage(f, bounds, 32);
            instance->clip(kOfxImageEffectSimpleSourceClipName).setImage(source);
            // Output row padding 48 differs from the source's 32, so source and output strides do
            // not match.
            auto output = std::make_shared<TestImage>(f.depth, f.components, bounds, 48);
            output->fill([](int, int, int) { return 0.5f; });
            instance->clip(kOfxImageEffectOutputClipName).setImage(output);
            RenderRequest request;
            request.window = window;
            ASSERT_EQ(instance->render(request), kOfxStatOK);

            // Without a LUT the window must hold a plain copy of the source.
            const TestImage expected = withLut ? expectedThroughLut(*source, twisted33(), 1.0f) : *source;
            std::string why;
            EXPECT_TRUE(windowRendered(*output, expected, window, 0.5f, &why)) << why;
            EXPECT_TRUE(output->paddingIntact());
        }
    }
    bool split = false;
    // Over all renders, at least one run must have used more than one thread id.
    for (const ThreadRun& run : test.host().journal().threadRuns())
        split = split || run.distinctIds > 1;
    EXPECT_TRUE(split) << "the bands never ran on more than one thread";
}

TEST_F(InstanceRender, AnimatedBlendIsReadAtTheRenderTime)
{
    auto instance = createInstance();
    plugin(*instance).makeLutCurrent(twisted33());
    Param& blend = instance->param("lutblend");
    // Keys of 0 at time 0 and 1 at time 10; the host's own time is set to 0, so a blend read at
    // the host's time would show.
    blend.setValueAtTime(0.0, ParamValue{{0.0}, {}});
    blend.setValueAtTime(10.0, ParamValue{{1.0}, {}});
    host().setTime(0.0);
    const auto source = sourceImage({Depth::Float, Components::RGBA});
    for (const double time : {10.0, 5.0}) {
        SCOPED_TRACE(time);
        RenderRequest request;
        request.time = time;
        const auto output = renderCopy(*instance, source, request);
        std::string why;
        // The expected blend is time / 10: 1 at time 10 and 0.5 at time 5.
        EXPECT_TRUE(output->samePixels(expectedThroughLut(*source, twisted33(), float(time / 10.0)), &why,
                                       roundingTolerance(Depth::Float)))
            << why;
    }
}

// One thread renders while another keeps replacing the LUT: every frame is the source through
// one whole LUT, or the plain copy.
TEST_F(InstanceRender, LutSwappedDuringRendersIsSeenWhole)
{
    auto instance = createInstance();
    GainPlugin& effect = plugin(*instance);
    const Lut other = makeLut(identityTable(5), 5);
    const auto source = sourceImage({Depth::Float, Components::RGBA}, OfxRectI{0, 0, 24, 16});
    const TestImage throughTwisted = expectedThroughLut(*source, twisted33(), 1.0f);
    const TestImage throughOther = expectedThroughLut(*source, other, 1.0f);

    // Read by the swapper on each turn; cleared only after the render loop ends.
    std::atomic<bool> rendering{true};
    std::thread swapper([&] {
        for (int i = 0; rendering; ++i) {
            // Turns alternate the 5-point identity and the 33-point twisted table. Every third
            // turn (i = 2, 5, 8 ...) makes an empty Lut current instead, which leaves the fresh
            // one unused.
            Lut fresh = makeLut(i % 2 ? twistedTable(33) : identityTable(5), i % 2 ? 33 : 5);
            effect.makeLutCurrent(i % 3 == 2 ? Lut() : fresh);
        }
    });
    for (int frame = 0; frame < 40; ++frame) {
        const auto output = renderCopy(*instance, source);
        const float tolerance = roundingTolerance(Depth::Float);
        // The plain copy, for an empty LUT, is compared exactly; the two LUTs' results within the
        // float tolerance.
        const bool whole = output->samePixels(*source) || output->samePixels(throughTwisted, nullptr, tolerance) ||
                           output->samePixels(throughOther, nullptr, tolerance);
        // An EXPECT rather than an ASSERT: returning early would destroy the still-joinable
        // swapper thread, which terminates the process.
        EXPECT_TRUE(whole) << "frame " << frame;
    }
    rendering = false;
    swapper.join();
}

}  // namespace
