// Frames whose pixels lie right against an inaccessible page, rendered through windows offset on
// every side by each route of the render: a read or write past either end of an image faults.
#include <gtest/gtest.h>

#include "tests/effect/EffectHarness.h"
#include "tests/render/TestLuts.h"

using namespace testhost;
using namespace harness;

namespace {

// 51 by 27 pixels starting at a negative x, so pixel coordinates differ from buffer offsets.
const OfxRectI kBounds{-6, 4, 45, 31};

// A negative value fills each channel with its own pattern; any value of 0 or more fills every
// component with that constant.
std::shared_ptr<TestImage> guardedImage(Depth depth, Components components, int padding, Placement placement,
                                        float value = -1.0f)
{
    auto image = std::make_shared<TestImage>(depth, components, kBounds, padding, placement);
    image->fill([value](int x, int y, int c) {
        const float v[4] = {float((x * 37 + y * 11) % 97) / 96.0f, float((x * 5 + y * 23) % 89) / 88.0f,
                            float((x * 13 + y * 7 + 40) % 83) / 82.0f, float((x + y * 3) % 10) / 9.0f};
        return value >= 0.0f ? value : v[c];
    });
    return image;
}

std::vector<OfxRectI> windowsOffsetOnEverySide()
{
    // The full frame, then windows drawn in by 5 on the left, 4 on the right, 3 at the bottom and
    // 2 at the top, and finally in from all four sides at once.
    const OfxRectI b = kBounds;
    return {b,
            {b.x1 + 5, b.y1, b.x2, b.y2},
            {b.x1, b.y1, b.x2 - 4, b.y2},
            {b.x1, b.y1 + 3, b.x2, b.y2},
            {b.x1, b.y1, b.x2, b.y2 - 2},
            {b.x1 + 7, b.y1 + 2, b.x2 - 3, b.y2 - 5}};
}

std::string text(const OfxRectI& r)
{
    return std::to_string(r.x1) + "," + std::to_string(r.y1) + "," + std::to_string(r.x2) + "," + std::to_string(r.y2);
}

const Lut& twisted()
{
    // Built once and shared by every test in this file.
    static const Lut lut = makeLut(twistedTable(17), 17);
    return lut;
}

HostConfig threadedOpenCLHost()
{
    HostConfig config;
    // Three render threads, with the host advertising OpenCL render support.
    config.threads = 3;
    config.openCLRenderSupported = "true";
    return config;
}

class GuardedImagesRender : public ::testing::Test, public EffectTest {
public:
    GuardedImagesRender() : EffectTest(threadedOpenCLHost()) {}
};

// In place (RGBA rows a whole number of pixels apart, float and 8-bit), staged (other paddings,
// three components, 16-bit), each against a page after the pixels and before them.
TEST_F(GuardedImagesRender, CpuPathReadsAndWritesOnlyTheImages)
{
    struct Layout {
        Depth depth;
        Components components;
        int padding;
    };
    // Float RGBA pixels are 16 bytes, so paddings 0 and 32 are whole pixels and 12 is not; 8-bit
    // RGBA pixels are 4 bytes, so 8 is two pixels.
    const Layout layouts[] = {{Depth::Float, Components::RGBA, 0}, {Depth::Float, Components::RGBA, 32},
                              {Depth::Float, Components::RGBA, 12}, {Depth::Byte, Components::RGBA, 0},
                              {Depth::Byte, Components::RGBA, 8},   {Depth::Float, Components::RGB, 0},
                              {Depth::Byte, Components::RGB, 5},    {Depth::Short, Components::RGBA, 0}};
    auto instance = createInstance();
    // One instance and one current LUT serve every layout; only the clip images change.
    plugin(*instance).makeLutCurrent(twisted());
    for (const Layout& l : layouts) {
        for (const Placement placement : {Placement::EndAtGuardPage, Placement::StartAtGuardPage}) {
            const auto source = guardedImage(l.depth, l.components, l.padding, placement);
            // Computed once per layout and placement, since the window only decides which pixels
            // are compared.
            const TestImage expected = expectedThroughLut(*source, twisted(), 1.0f);
            for (const OfxRectI& window : windowsOffsetOnEverySide()) {
                SCOPED_TRACE(describe({l.depth, l.components}) + " padding " + std::to_string(l.padding) +
                             (placement == Placement::EndAtGuardPage ? " page after" : " page before") +
                             " window " + text(window));
                instance->clip(kOfxImageEffectSimpleSourceClipName).setImage(source);
                // A fresh output on each window, guarded the same way and filled with 0.5. Pixels
                // written outside the window then show as changed, and writes past the buffer hit
                // the page.
                auto output = guardedImage(l.depth, l.components, l.padding, placement, 0.5f);
                instance->clip(kOfxImageEffectOutputClipName).setImage(output);
                RenderRequest request;
                request.window = window;
                ASSERT_EQ(instance->render(request), kOfxStatOK);
                // Without a host queue the render still goes to the OpenCL device of the CPU path.
                EXPECT_EQ(deviceStatus(*instance), "OpenCL");
                std::string why;
                EXPECT_TRUE(windowRendered(*output, expected, window, 0.5f, &why)) << why;
                // Row padding bytes must be left untouched as well.
                EXPECT_TRUE(output->paddingIntact());
            }
        }
    }
}

// The host's queue takes the whole frame whatever the window; its buffers lie in guarded host
// memory too.
TEST_F(GuardedImagesRender, HostQueueReadsAndWritesOnlyTheImages)
{
    // A queue of the test's own, handed to the effect in each request, so the render takes the
    // host-queue route.
    OpenCLQueue queue;
    auto instance = createInstance();
    plugin(*instance).makeLutCurrent(twisted());
    for (const Components components : {Components::RGBA, Components::RGB}) {
        for (const Placement placement : {Placement::EndAtGuardPage, Placement::StartAtGuardPage}) {
            const auto source = guardedImage(Depth::Float, components, 0, placement);
            const TestImage expected = expectedThroughLut(*source, twisted(), 1.0f);
            for (const OfxRectI& window : windowsOffsetOnEverySide()) {
                SCOPED_TRACE(describe({Depth::Float, components}) +
                             (placement == Placement::EndAtGuardPage ? " page after" : " page before") +
                             " window " + text(window));
                instance->clip(kOfxImageEffectSimpleSourceClipName).setImage(source);
                auto output = guardedImage(Depth::Float, components, 0, placement, 0.5f);
                instance->clip(kOfxImageEffectOutputClipName).setImage(output);
                RenderRequest request;
                request.window = window;
                request.openCLEnabled = true;
                request.openCLQueue = queue.queue();
                ASSERT_EQ(instance->render(request), kOfxStatOK);
                // With the host's queue the status names that queue's device.
                EXPECT_EQ(deviceStatus(*instance), "OpenCL: " + queue.deviceName());
                // The buffer kernel keeps the source's alpha.
                for (int y = kBounds.y1; y < kBounds.y2; ++y)
                    for (int x = kBounds.x1; x < kBounds.x2; ++x)
                        for (int k = 0; k < source->componentCount(); ++k)
                            ASSERT_NEAR(output->get(x, y, k), k < 3 ? expected.get(x, y, k) : source->get(x, y, k),
                                        roundingTolerance(Depth::Float))
                                << x << "," << y << "," << k;
            }
        }
    }
}

}  // namespace
