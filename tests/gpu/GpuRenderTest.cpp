// The GPU back-ends through the built bundle in the test host: its OpenCL queue
// (PoCL) handed over with OpenCL enabled, and CUDA and Metal enabled on a
// machine that has neither.
#include <gtest/gtest.h>

#include <CL/cl.h>

#include "tests/effect/EffectHarness.h"
#include "tests/gpu/ExpectedLut.h"
#include "tests/gpu/TestFrames.h"
#include "tests/testutil/WaitUntil.h"

using namespace testhost;
using namespace harness;

namespace {

// x runs from -3 to 39 and y from 2 to 12, 43 by 11 pixels. The negative origin checks that
// back-ends index from the bounds rather than from zero.
const OfxRectI kBounds{-3, 2, 40, 13};

// Pixel (x, y) takes makeFrame's value at (x - x1, y - y1), so pixel (-3, 2) gets the first.
std::shared_ptr<TestImage> floatImage(Components components, unsigned seed, int padding = 8)
{
    auto image = std::make_shared<TestImage>(Depth::Float, components, kBounds, padding);
    const int c = componentCount(components);
    const std::vector<float> values = makeFrame(image->width(), image->height(), c, seed);
    image->fill([&](int x, int y, int k) {
        return values[(size_t(y - kBounds.y1) * image->width() + (x - kBounds.x1)) * c + k];
    });
    return image;
}

// Reads the pixels back in the order makeFrame lays them out, so the result can be passed to
// expectedLutFrame.
std::vector<float> floatsOf(const TestImage& image)
{
    std::vector<float> values;
    const OfxRectI b = image.bounds();
    for (int y = b.y1; y < b.y2; ++y)
        for (int x = b.x1; x < b.x2; ++x)
            for (int k = 0; k < image.componentCount(); ++k)
                values.push_back(image.get(x, y, k));
    return values;
}

// ASSERT stops at the first mismatch and names its index instead of reporting every float.
void expectNear(const std::vector<float>& actual, const std::vector<float>& expected, float tolerance)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
        ASSERT_NEAR(actual[i], expected[i], tolerance) << "at float " << i;
}

// Reference count of the queue's context. The query's status is not checked, so a failed call
// reads as 0.
cl_uint contextReferences(const OpenCLQueue& queue)
{
    cl_uint count = 0;
    clGetContextInfo(static_cast<cl_context>(queue.context()), CL_CONTEXT_REFERENCE_COUNT, sizeof(count), &count,
                     nullptr);
    return count;
}

// Waits for the device to let go of what a render handed it (it is released
// on the implementation's own thread once the kernel is done).
cl_uint settledReferences(const OpenCLQueue& queue, cl_uint expected)
{
    // Returns a fresh read rather than expected, so a wait that ends short shows the real count in
    // the caller's check.
    waitUntil([&] { return contextReferences(queue) == expected; });
    return contextReferences(queue);
}

RenderRequest onOpenCL(const OpenCLQueue& queue)
{
    RenderRequest request;
    request.openCLEnabled = true;
    request.openCLQueue = queue.queue();
    return request;
}

// A host that declares OpenCL and CUDA render support, given as the strings "true".
HostConfig gpuHost()
{
    HostConfig config;
    config.openCLRenderSupported = "true";
    config.cudaRenderSupported = "true";
    return config;
}

class GpuRender : public ::testing::Test, public EffectTest {
protected:
    GpuRender() : EffectTest(gpuHost()) {}
};

// Without a LUT the OpenCL path must copy the frame exactly, for four and three components alike,
// and report the queue's device.
TEST_F(GpuRender, HostQueueWithoutLutCopiesTheFrame)
{
    OpenCLQueue queue;
    for (Components components : {Components::RGBA, Components::RGB}) {
        SCOPED_TRACE(componentsName(components));
        auto instance = createInstance();
        const auto source = floatImage(components, 1);
        const auto output = renderCopy(*instance, source, onOpenCL(queue));
        std::string why;
        EXPECT_TRUE(output->samePixels(*source, &why)) << why;
        EXPECT_TRUE(output->paddingIntact());
        EXPECT_EQ(deviceStatus(*instance), "OpenCL: " + queue.deviceName());
    }
}

TEST_F(GpuRender, HostQueueAppliesTheLutBlendedWithAlphaKept)
{
    OpenCLQueue queue;
    const std::vector<float> table = makeCurvedTable(17);
    const Lut lut = makeLut(table, 17);
    for (Components components : {Components::RGBA, Components::RGB}) {
        for (float blend : {1.0f, 0.4f}) {
            SCOPED_TRACE(std::string(componentsName(components)) + " blend " + std::to_string(blend));
            auto instance = createInstance();
            plugin(*instance).makeLutCurrent(lut);
            instance->param("lutblend").setDouble(blend);
            const auto source = floatImage(components, 2);
            const auto output = renderCopy(*instance, source, onOpenCL(queue));
            const int c = componentCount(components);
            // The CPU reference over the same floats: blend 0.4 is 40% lookup and 60% input. The
            // 2e-5 tolerance allows the device's float arithmetic to differ slightly from the
            // CPU's.
            expectNear(floatsOf(*output), expectedLutFrame(floatsOf(*source), c, table, 17, blend, 0.0f, 1.0f),
                       2e-5f);
            EXPECT_TRUE(output->paddingIntact());
            EXPECT_EQ(deviceStatus(*instance), "OpenCL: " + queue.deviceName());
        }
    }
}

TEST_F(GpuRender, HostQueueHonoursTheLutInputRange)
{
    OpenCLQueue queue;
    const std::vector<float> table = makeCurvedTable(9);
    const Lut lut = makeLut(table, 9, 0.2f, 1.2f);
    auto instance = createInstance();
    plugin(*instance).makeLutCurrent(lut);
    auto source = std::make_shared<TestImage>(Depth::Float, Components::RGBA, kBounds);
    const std::vector<float> values = makeFrame(source->width(), source->height(), 4, 3, 0.2f, 1.2f);
    // Packed straight from the values, so the same vector serves as the reference input.
    source->setPackedPixels(std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(values.data()),
                                                 reinterpret_cast<const uint8_t*>(values.data() + values.size())));
    const auto output = renderCopy(*instance, source, onOpenCL(queue));
    expectNear(floatsOf(*output), expectedLutFrame(values, 4, table, 9, 1.0f, 0.2f, 1.2f), 2e-5f);
}

TEST_F(GpuRender, HostQueueStatusIsWrittenOnlyWhenItChanges)
{
    OpenCLQueue queue;
    auto instance = createInstance();
    const auto source = floatImage(Components::RGBA, 4);
    renderCopy(*instance, source, onOpenCL(queue));
    // Counted after the first render, which wrote the status. The two renders after it on the same
    // queue must add nothing.
    const int writes = statusWrites(host());
    EXPECT_EQ(deviceStatus(*instance), "OpenCL: " + queue.deviceName());
    renderCopy(*instance, source, onOpenCL(queue));
    renderCopy(*instance, source, onOpenCL(queue));
    EXPECT_EQ(statusWrites(host()), writes);

    // Another back-end's text in between: the next OpenCL render writes again.
    RenderRequest cuda;
    cuda.cudaEnabled = true;
    // The CUDA render writes its own status, and the next OpenCL render writes its text back: two
    // writes in all.
    renderCopy(*instance, source, cuda);
    renderCopy(*instance, source, onOpenCL(queue));
    EXPECT_EQ(statusWrites(host()), writes + 2);
    EXPECT_EQ(deviceStatus(*instance), "OpenCL: " + queue.deviceName());
}

// Each program holds a reference to its context: the count shows the builds.
TEST_F(GpuRender, HostQueueProgramIsBuiltOncePerQueue)
{
    OpenCLQueue first, second;
    auto instance = createInstance();
    const auto source = floatImage(Components::RGBA, 5);
    // Counts are taken before any render, so each check measures only the programs this test
    // builds.
    const cl_uint firstBefore = contextReferences(first), secondBefore = contextReferences(second);

    renderCopy(*instance, source, onOpenCL(first));
    const cl_uint firstBuilt = settledReferences(first, firstBefore + 1);
    EXPECT_EQ(firstBuilt, firstBefore + 1) << "the first render on a queue builds its program";
    renderCopy(*instance, source, onOpenCL(first));
    EXPECT_EQ(settledReferences(first, firstBuilt), firstBuilt) << "a second render builds nothing";

    renderCopy(*instance, source, onOpenCL(second));
    EXPECT_EQ(settledReferences(second, secondBefore + 1), secondBefore + 1) << "another queue, another kernel";
    EXPECT_EQ(contextReferences(first), firstBuilt);
}

TEST_F(GpuRender, HostQueueRefusesFramesTheKernelCannotTake)
{
    OpenCLQueue queue;
    auto instance = createInstance();
    auto source = std::make_shared<TestImage>(Depth::Byte, Components::RGBA, kBounds);
    instance->clip(kOfxImageEffectSimpleSourceClipName).setImage(source);
    auto output = std::make_shared<TestImage>(Depth::Byte, Components::RGBA, kBounds);
    output->fill([](int, int, int) { return 0.5f; });
    instance->clip(kOfxImageEffectOutputClipName).setImage(output);
    // Byte frames are refused, and the output keeps its 0.5 fill to within one byte step of 1/255.
    EXPECT_EQ(instance->render(onOpenCL(queue)), kOfxStatErrUnsupported);
    for (int y = kBounds.y1; y < kBounds.y2; ++y)
        for (int x = kBounds.x1; x < kBounds.x2; ++x)
            ASSERT_NEAR(output->get(x, y, 0), 0.5f, 1.0f / 255.0f);
}

// There is no CUDA device here: the host's buffers are plain memory, and the
// render leaves a copy of the source.
TEST_F(GpuRender, CudaWithoutDeviceCopiesTheSourceAndSaysWhy)
{
    RenderRequest cuda;
    cuda.cudaEnabled = true;
    const std::vector<float> table = makeCurvedTable(5);
    for (bool withLut : {false, true}) {
        SCOPED_TRACE(withLut ? "with a LUT" : "without a LUT");
        auto instance = createInstance();
        if (withLut)
            plugin(*instance).makeLutCurrent(makeLut(table, 5));
        const auto source = floatImage(Components::RGBA, 6, 0);
        const auto output = renderCopy(*instance, source, cuda);
        std::string why;
        EXPECT_TRUE(output->samePixels(*source, &why)) << why;
        // With no device the status says why the LUT was not applied: the allocation fails with a
        // LUT, and there is nothing to apply without one.
        EXPECT_EQ(deviceStatus(*instance), withLut ? "CUDA Failed to alloc" : "CUDA No LUT");
    }
}

TEST_F(GpuRender, MetalWithoutDeviceLeavesTheDestination)
{
    RenderRequest metal;
    metal.metalEnabled = true;
    auto instance = createInstance();
    plugin(*instance).makeLutCurrent(makeLut(makeCurvedTable(5), 5));
    instance->clip(kOfxImageEffectSimpleSourceClipName).setImage(floatImage(Components::RGBA, 7, 0));
    auto output = std::make_shared<TestImage>(Depth::Float, Components::RGBA, kBounds);
    output->fill([](int, int, int) { return -7.0f; });
    instance->clip(kOfxImageEffectOutputClipName).setImage(output);
    // Metal on this machine returns OK with the status METAL but writes nothing, so every float
    // keeps its -7 fill.
    EXPECT_EQ(instance->render(metal), kOfxStatOK);
    EXPECT_EQ(deviceStatus(*instance), "METAL");
    for (int y = kBounds.y1; y < kBounds.y2; ++y)
        for (int x = kBounds.x1; x < kBounds.x2; ++x)
            for (int k = 0; k < 4; ++k)
                ASSERT_EQ(output->get(x, y, k), -7.0f);
}

} // namespace
