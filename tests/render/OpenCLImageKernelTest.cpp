/*
 * Tests OpenCLImageKernel, which applies the LUT on an OpenCL device from kernel source. setUp
 * builds the program and reports Ready or BuildFailed with an error text. apply then takes the
 * LutParams, a TableCheck, the size, the pixel kind and input and output buffers, each given as
 * pointer, row bytes and image bytes. The tests compare the device output with applyLutToBand and
 * check three more things: a failed build is reported on every setUp, a refused run leaves the
 * set-up usable, and a table kept on the device is replaced when its entries or size change.
 */
#include "render/OpenCLImageKernel.h"

#include <gtest/gtest.h>

#include "render/CpuLutBand.h"
#include "render/PixelRows.h"
#include "render/kernels/ImageKernelSource.h"
#include "tests/render/TestImage.h"
#include "tests/render/TestLuts.h"

namespace {

// Runs the kernel over a whole packed image and returns it as an image of the same format.
void runKernel(OpenCLImageKernel& kernel, const TestImage& source, TestImage& destination, const LutParams& lut)
{
    const OfxRectI b = source.view.bounds;
    const int w = b.x2 - b.x1, h = b.y2 - b.y1;
    // Only 1-byte sources travel as uint8; every other depth is packed as floats.
    const bool bytes = source.view.bytesPerComponent == 1;
    std::vector<float> in(std::size_t(w) * h * 4), out(in.size());
    std::vector<uint8_t> in8(in.size()), out8(in.size());
    for (int y = 0; y < h; ++y) {
        if (bytes)
            readRowRGBA(source.view, b.y1 + y, b.x1, b.x2, &in8[std::size_t(y) * w * 4]);
        else
            readRowRGBA(source.view, b.y1 + y, b.x1, b.x2, &in[std::size_t(y) * w * 4]);
    }
    // Rows are w RGBA pixels of 1 or 4 bytes each, with no padding; 37 float pixels make 592 bytes
    // per row.
    const std::size_t rowBytes = std::size_t(w) * 4 * (bytes ? 1 : 4), imageBytes = rowBytes * std::size_t(h);
    OpenCLImageKernel::TableCheck check;
    // A failed ASSERT here returns from runKernel only, leaving the destination unwritten for the
    // caller's comparison.
    ASSERT_TRUE(kernel.apply(lut, check, w, h, bytes ? OpenCLImageKernel::Pixels::Bytes : OpenCLImageKernel::Pixels::Floats,
                             {bytes ? (void*)in8.data() : in.data(), rowBytes, imageBytes},
                             {bytes ? (void*)out8.data() : out.data(), rowBytes, imageBytes}));
    for (int y = 0; y < h; ++y) {
        if (bytes)
            writeRowRGBA(&out8[std::size_t(y) * w * 4], destination.view, b.y1 + y, b.x1, b.x2);
        else
            writeRowRGBA(&out[std::size_t(y) * w * 4], destination.view, b.y1 + y, b.x1, b.x2);
    }
}

TEST(OpenCLImageKernel, MatchesTheCpuInterpolationOnTheOpenCLDevice)
{
    OpenCLImageKernel kernel(kImageKernelSource);
    std::string error;
    // The error text is printed only when the device is not ready.
    ASSERT_EQ(kernel.setUp(error), OpenCLImageKernel::SetUp::Ready) << error;

    const int n = 17;
    const auto table = twistedTable(n);
    const OfxRectI bounds{0, 0, 37, 11};
    struct Case {
        int bytes;
        float blend;
        float range0, range1;
    };
    for (const Case& c : {Case{4, 1.0f, 0.0f, 1.0f}, Case{4, 0.3f, 0.0f, 1.0f}, Case{4, 1.0f, 0.1f, 0.9f},
                          Case{1, 1.0f, 0.0f, 1.0f}, Case{1, 0.6f, 0.0f, 1.0f}}) {
        SCOPED_TRACE(::testing::Message() << c.bytes << " bytes, blend " << c.blend << ", range " << c.range0);
        TestImage source(bounds, 4, c.bytes);
        source.fillPattern();
        TestImage gpu(bounds, 4, c.bytes), cpu(bounds, 4, c.bytes);
        const LutParams lut{table.data(), n, c.blend, c.range0, c.range1};
        runKernel(kernel, source, gpu, lut);
        applyLutToBand(source.view, cpu.view, bounds, lut);
        // Byte results may differ by one step of 1/255 plus float slack, hence 1.01 / 255; floats
        // must agree within 2e-5.
        const float tolerance = c.bytes == 1 ? 1.01f / 255.0f : 2e-5f;
        for (int y = 0; y < 11; ++y)
            for (int x = 0; x < 37; ++x)
                for (int k = 0; k < 4; ++k)
                    ASSERT_NEAR(gpu.get(x, y, k), cpu.get(x, y, k), tolerance) << x << "," << y << "," << k;
    }
}

TEST(OpenCLImageKernel, FailedBuildReportsCodeAndLogAndKeepsTrying)
{
    // Kernel source that cannot compile.
    OpenCLImageKernel kernel("kernel void apply_lut(int w {");
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::string error;
        // Each attempt must report BuildFailed again and fill error anew.
        ASSERT_EQ(kernel.setUp(error), OpenCLImageKernel::SetUp::BuildFailed);
        // rfind at position 0 tests that error starts with the prefix, and the next check requires
        // a build log after it.
        EXPECT_EQ(error.rfind("-11 Error building: ", 0), 0u) << error;
        EXPECT_GT(error.size(), std::string("-11 Error building: ").size());
    }
    const float table[4] = {1, 1, 1, 1};
    float pixel[4] = {0, 0, 0, 1}, out[4];
    OpenCLImageKernel::TableCheck check;
    // After a failed build, apply refuses to run.
    EXPECT_FALSE(kernel.apply({table, 1, 1.0f, 0.0f, 1.0f}, check, 1, 1, OpenCLImageKernel::Pixels::Floats,
                              {pixel, 16, 16}, {out, 16, 16}));
}

// A run wider than any device's images is refused before OpenCL sees it; the device stays set up
// for the next run, which must not wait for another program build.
TEST(OpenCLImageKernel, RunBeyondTheDeviceLimitsLeavesTheSetUpAsItIs)
{
    OpenCLImageKernel kernel(kImageKernelSource);
    std::string error;
    ASSERT_EQ(kernel.setUp(error), OpenCLImageKernel::SetUp::Ready) << error;
    const auto table = twistedTable(5);
    const LutParams lut{table.data(), 5, 1.0f, 0.0f, 1.0f};

    // 1 << 20 = 1048576 pixels in a single row, 16 MiB of floats per buffer.
    const int wide = 1 << 20;
    std::vector<float> in(std::size_t(wide) * 4, 0.5f), out(in.size());
    const std::size_t bytes = in.size() * sizeof(float);
    OpenCLImageKernel::TableCheck check;
    EXPECT_FALSE(kernel.apply(lut, check, wide, 1, OpenCLImageKernel::Pixels::Floats, {in.data(), bytes, bytes},
                              {out.data(), bytes, bytes}));

    float pixel[4] = {0.25f, 0.5f, 0.75f, 1.0f}, result[4] = {};
    EXPECT_TRUE(kernel.apply(lut, check, 1, 1, OpenCLImageKernel::Pixels::Floats, {pixel, 16, 16}, {result, 16, 16}));
    // Channel 0 of every twisted-table entry is at least 0.1, so a nonzero result shows the second
    // run really happened.
    EXPECT_NE(result[0], 0.0f);
}

// The device keeps the last table: a new render with other entries at the same address, or
// another size, must not see the old ones.
TEST(OpenCLImageKernel, TableKeptOnTheDeviceFollowsItsEntries)
{
    OpenCLImageKernel kernel(kImageKernelSource);
    std::string error;
    ASSERT_EQ(kernel.setUp(error), OpenCLImageKernel::SetUp::Ready) << error;
    // Sized for an edge of 3, 3 * 3 * 3 * 4 = 108 floats, and every run passes this same address.
    std::vector<float> table(std::size_t(3) * 3 * 3 * 4);
    // Each run fills its n³ * 4 entries with one value, so any pixel looks up exactly that value;
    // a fresh TableCheck stands for a new render.
    const auto runOnce = [&](int n, float value) {
        for (std::size_t i = 0; i < std::size_t(n) * n * n * 4; ++i)
            table[i] = value;
        OpenCLImageKernel::TableCheck render;
        float pixel[4] = {0.3f, 0.6f, 0.9f, 1.0f}, result[4] = {};
        EXPECT_TRUE(kernel.apply({table.data(), n, 1.0f, 0.0f, 1.0f}, render, 1, 1,
                                 OpenCLImageKernel::Pixels::Floats, {pixel, 16, 16}, {result, 16, 16}));
        return result[0];
    };
    EXPECT_FLOAT_EQ(runOnce(3, 0.25f), 0.25f);
    // Same address and size with new entries: 0.75 must replace 0.25.
    EXPECT_FLOAT_EQ(runOnce(3, 0.75f), 0.75f);
    // The edge drops to 2 at the same address.
    EXPECT_FLOAT_EQ(runOnce(2, 0.75f), 0.75f);
    // Size 2 is kept and the entries change, so 0.5 must replace 0.75.
    EXPECT_FLOAT_EQ(runOnce(2, 0.5f), 0.5f);
}

}  // namespace
