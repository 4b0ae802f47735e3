// Both OpenCL programs built and run on the OpenCL device of this machine (PoCL's CPU device).
#include <CL/opencl.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "render/kernels/BufferKernelSource.h"
#include "render/kernels/ImageKernelSource.h"
#include "lut/LutInterpolation.h"
#include "tests/kernels/KernelFrames.h"

namespace {

// 37 columns is not a multiple of 16, so the buffer test's 48-wide range of work-groups overruns
// each row by 11 items.
constexpr int kWidth = 37;
constexpr int kHeight = 5;

// Each test gets the first device of the first platform, a context and a queue; a failed ASSERT in
// SetUp stops the test before its body runs.
class OpenCLKernel : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::vector<cl::Platform> platforms;
        ASSERT_EQ(cl::Platform::get(&platforms), CL_SUCCESS) << "no OpenCL platform";
        ASSERT_FALSE(platforms.empty());
        std::vector<cl::Device> devices;
        ASSERT_EQ(platforms[0].getDevices(CL_DEVICE_TYPE_ALL, &devices), CL_SUCCESS);
        ASSERT_FALSE(devices.empty());
        device = devices[0];
        cl_int err = CL_SUCCESS;
        context = cl::Context(device, nullptr, nullptr, nullptr, &err);
        ASSERT_EQ(err, CL_SUCCESS);
        // Properties 0 make an in-order queue, so a blocking read queued after a kernel sees the
        // kernel's writes.
        queue = cl::CommandQueue(context, device, 0, &err);
        ASSERT_EQ(err, CL_SUCCESS);
    }

    // Built without options, as the renderers build them.
    cl::Kernel build(const char* source)
    {
        // EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions returning
        // void.
        cl_int err = CL_SUCCESS;
        cl::Program program(context, std::string(source), false, &err);
        EXPECT_EQ(err, CL_SUCCESS);
        err = program.build(std::vector<cl::Device>{device}, nullptr);
        std::string log;
        // Fetched whatever build returned, so a compile failure prints the compiler's log.
        program.getBuildInfo(device, CL_PROGRAM_BUILD_LOG, &log);
        EXPECT_EQ(err, CL_SUCCESS) << log;
        cl::Kernel kernel(program, "apply_lut", &err);
        EXPECT_EQ(err, CL_SUCCESS);
        return kernel;
    }

    cl::Buffer tableBuffer(const std::vector<float>& table)
    {
        cl_int err = CL_SUCCESS;
        // COPY_HOST_PTR copies the table when the buffer is made; the const_cast only satisfies
        // the C signature.
        cl::Buffer buffer(context, CL_MEM_READ_ONLY | CL_MEM_COPY_HOST_PTR, table.size() * sizeof(float),
                          const_cast<float*>(table.data()), &err);
        EXPECT_EQ(err, CL_SUCCESS);
        return buffer;
    }

    // Runs the image kernel over a frame of four-channel pixels of the given channel type.
    template <class Channel>
    std::vector<Channel> runImageKernel(const KernelCase& c, const std::vector<float>& table,
                                        std::vector<Channel> source, cl_channel_type type)
    {
        cl::Kernel kernel = build(kImageKernelSource);
        cl_int err = CL_SUCCESS;
        // Channel must match the channel type: float for CL_FLOAT, unsigned char for
        // CL_UNORM_INT8; a zero row pitch means tightly packed rows.
        const cl::ImageFormat format(CL_RGBA, type);
        cl::Image2D src(context, CL_MEM_READ_ONLY | CL_MEM_COPY_HOST_PTR, format, kWidth, kHeight, 0, source.data(),
                        &err);
        EXPECT_EQ(err, CL_SUCCESS);
        cl::Image2D dst(context, CL_MEM_WRITE_ONLY, format, kWidth, kHeight, 0, nullptr, &err);
        EXPECT_EQ(err, CL_SUCCESS);
        cl::Buffer lut = tableBuffer(table);
        // The order must follow the kernel's parameters: width, height, range start, scale, LUT
        // size, blend, table, source, destination; only the last setArg result is checked.
        int arg = 0;
        kernel.setArg(arg++, kWidth);
        kernel.setArg(arg++, kHeight);
        kernel.setArg(arg++, c.inputRange0);
        kernel.setArg(arg++, lutInputScale(c.inputRange0, c.inputRange1));
        kernel.setArg(arg++, c.lutSize);
        kernel.setArg(arg++, c.blend);
        kernel.setArg(arg++, lut);
        kernel.setArg(arg++, src);
        EXPECT_EQ(kernel.setArg(arg++, dst), CL_SUCCESS);
        // One work item per pixel; a null local size leaves the grouping to the implementation.
        EXPECT_EQ(queue.enqueueNDRangeKernel(kernel, cl::NullRange, cl::NDRange(kWidth, kHeight), cl::NullRange),
                  CL_SUCCESS);
        std::vector<Channel> result(source.size());
        // Blocking read of the whole image from origin (0, 0, 0) with packed pitches, so result is
        // ready on return.
        EXPECT_EQ(queue.enqueueReadImage(dst, CL_TRUE, {0, 0, 0}, {std::size_t(kWidth), std::size_t(kHeight), 1}, 0, 0,
                                         result.data()),
                  CL_SUCCESS);
        return result;
    }

    // Set in SetUp and shared by build, tableBuffer and the kernel runs of the same test.
    cl::Device device;
    cl::Context context;
    cl::CommandQueue queue;
};

TEST_F(OpenCLKernel, ImageKernelOnFloatImages)
{
    for (const KernelCase& c : kernelCases()) {
        const std::vector<float> table = tableFor(c);
        const std::vector<float> source = makeFrame(kWidth, kHeight, c.inputRange0, c.inputRange1, 11);
        const std::vector<float> result = runImageKernel(c, table, source, CL_FLOAT);
        for (std::size_t p = 0; p < source.size(); p += 4) {
            const float* in = &source[p];
            const auto lut = expectedLutColour(table, c, in);
            for (int ch = 0; ch < 3; ++ch)
                ASSERT_NEAR(result[p + ch], lut[ch] * c.blend + in[ch] * (1.0f - c.blend), 2e-5)
                    << c.name << " pixel " << p / 4 << " channel " << ch;
            // Alpha is blended too: the table's fourth float, 1.0, against the source's alpha.
            ASSERT_NEAR(result[p + 3], c.blend + in[3] * (1.0f - c.blend), 2e-6) << c.name << " pixel " << p / 4;
        }
    }
}

TEST_F(OpenCLKernel, ImageKernelOnEightBitImagesMatchesTheEightBitLookup)
{
    for (const KernelCase& c : kernelCases()) {
        const std::vector<float> table = tableFor(c);
        std::vector<unsigned char> source(std::size_t(kWidth) * kHeight * 4);
        // Since 97 is odd, any 256 consecutive bytes take every value once, and the 740 bytes here
        // cover the whole 0 to 255 range.
        for (std::size_t i = 0; i < source.size(); ++i)
            source[i] = static_cast<unsigned char>((i * 97 + 13) % 256);
        const std::vector<unsigned char> result = runImageKernel(c, table, source, CL_UNORM_INT8);

        std::vector<unsigned char> cpu(source.size());
        // The CPU lookup remaps only when the range is not [0, 1], matching what the kernels
        // compute.
        const bool mapRange = c.inputRange0 != 0.0f || c.inputRange1 != 1.0f;
        // The byte lookup over the whole frame at once, four components a pixel, for comparison at
        // full blend.
        applyLutCPU(source.data(), cpu.data(), table.data(), c.inputRange0, c.inputRange1, mapRange,
                    static_cast<unsigned char>(c.lutSize), kWidth * kHeight, 4);
        for (std::size_t p = 0; p < source.size(); p += 4) {
            float in[4];
            for (int ch = 0; ch < 4; ++ch)
                in[ch] = source[p + ch] / 255.0f;
            const auto lut = expectedLutColour(table, c, in);
            // Below the range the CPU lookup extrapolates where the kernels clamp.
            const bool extrapolated =
                mapRange && (in[0] < c.inputRange0 || in[1] < c.inputRange0 || in[2] < c.inputRange0);
            for (int ch = 0; ch < 3; ++ch) {
                // Expected float result scaled to bytes and clamped, since UNORM8 writes saturate;
                // 0.51 allows rounding to the nearest byte.
                const float expected = 255.0f * (lut[ch] * c.blend + in[ch] * (1.0f - c.blend));
                ASSERT_NEAR(result[p + ch], std::min(std::max(expected, 0.0f), 255.0f), 0.51f)
                    << c.name << " pixel " << p / 4 << " channel " << ch;
                // Only at full blend is the byte lookup comparable, and then within one step.
                if (c.blend == 1.0f && !extrapolated) {
                    ASSERT_NEAR(result[p + ch], cpu[p + ch], 1) << c.name << " pixel " << p / 4;
                }
            }
            ASSERT_NEAR(result[p + 3], 255.0f * (c.blend + in[3] * (1.0f - c.blend)), 0.51f) << c.name;
        }
    }
}

// Packed buffers of three or four floats a pixel, with 64 extra floats after the frame prefilled
// with -7 to catch writes past its end.
TEST_F(OpenCLKernel, BufferKernelBlendsColourAndCopiesAlpha)
{
    cl::Kernel kernel = build(kBufferKernelSource);
    constexpr float kUntouched = -7.0f;
    for (int components : {3, 4})
        for (const KernelCase& c : kernelCases()) {
            const std::vector<float> table = tableFor(c);
            const std::vector<float> frame = makeFrame(kWidth, kHeight, c.inputRange0, c.inputRange1, 5);
            // Packed rows of `components` floats a pixel.
            std::vector<float> source;
            // Keeps the first `components` floats of each four-float pixel, so with three the
            // alpha is dropped.
            for (std::size_t p = 0; p < frame.size(); p += 4)
                source.insert(source.end(), frame.begin() + p, frame.begin() + p + components);
            const std::size_t guard = 64;
            std::vector<float> result(source.size() + guard, kUntouched);

            cl_int err = CL_SUCCESS;
            cl::Buffer lut = tableBuffer(table);
            cl::Buffer in(context, CL_MEM_READ_ONLY | CL_MEM_COPY_HOST_PTR, source.size() * sizeof(float),
                          source.data(), &err);
            // READ_WRITE with COPY_HOST_PTR puts the -7 fill on the device, so cells the kernel
            // skips read back as -7.
            cl::Buffer out(context, CL_MEM_READ_WRITE | CL_MEM_COPY_HOST_PTR, result.size() * sizeof(float),
                           result.data(), &err);
            // Unlike the image kernel, this one takes the component count as its fifth argument,
            // before the LUT size.
            const int args[] = {kWidth, kHeight};
            kernel.setArg(0, args[0]);
            kernel.setArg(1, args[1]);
            kernel.setArg(2, c.inputRange0);
            kernel.setArg(3, lutInputScale(c.inputRange0, c.inputRange1));
            kernel.setArg(4, components);
            kernel.setArg(5, c.lutSize);
            kernel.setArg(6, c.blend);
            kernel.setArg(7, lut);
            kernel.setArg(8, in);
            ASSERT_EQ(kernel.setArg(9, out), CL_SUCCESS);
            // Work-groups of 16 columns: the last one reaches past the frame's width.
            ASSERT_EQ(queue.enqueueNDRangeKernel(kernel, cl::NullRange, cl::NDRange(48, kHeight), cl::NDRange(16, 1)),
                      CL_SUCCESS);
            ASSERT_EQ(queue.enqueueReadBuffer(out, CL_TRUE, 0, result.size() * sizeof(float), result.data()),
                      CL_SUCCESS);

            for (int i = 0; i < kWidth * kHeight; ++i) {
                // Pixel i starts at i × components in the packed source; expectedLutColour reads
                // only its first three floats.
                const float* pixel = &source[std::size_t(i) * components];
                const auto lut = expectedLutColour(table, c, pixel);
                for (int ch = 0; ch < 3; ++ch)
                    ASSERT_NEAR(result[std::size_t(i) * components + ch],
                                lut[ch] * c.blend + pixel[ch] * (1.0f - c.blend), 2e-5)
                        << c.name << " components " << components << " pixel " << i << " channel " << ch;
                // With four components alpha must be copied bit for bit; with three there is no
                // alpha slot to check.
                if (components == 4) {
                    ASSERT_EQ(result[std::size_t(i) * 4 + 3], pixel[3]) << c.name << " pixel " << i;
                }
            }
            // Every float after the packed frame must still hold the fill value.
            for (std::size_t i = source.size(); i < result.size(); ++i)
                ASSERT_EQ(result[i], kUntouched) << "written past the frame at " << i;
        }
}

}  // namespace
