#include "render/CudaBackend.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/CudaDriver.h"
#include "tests/gpu/TestFrames.h"

namespace {

// There is no CUDA device (nor driver) on this machine: the host's buffers
// are plain memory, and every render must leave a copy of the source.
class CudaWithoutDevice : public testing::Test
{
protected:
    void SetUp() override
    {
        if (isCudaDriverLoaded()) {
            GTEST_SKIP() << "a CUDA driver is present";
        }
    }
};

TEST_F(CudaWithoutDevice, RenderCopiesTheSourceAndSaysWhy)
{
    const struct
    {
        int lutSize;
        int components;
        const char* status;
    } cases[] = {
        {0, 4, "CUDA No LUT"},
        {0, 3, "CUDA No LUT"},
        {17, 4, "CUDA Failed to alloc"},
        {2, 3, "CUDA No LUT"}, // three components are copied without the LUT
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "N " << c.lutSize << " components " << c.components);
        const int width = 130, height = 3;
        const std::vector<float> input = makeFrame(width, height, c.components, 7);
        std::vector<float> table = makeCurvedTable(c.lutSize > 0 ? c.lutSize : 1);
        // One spare row after the frame: it must stay untouched.
        std::vector<float> output(input.size() + width * c.components, -7.0f);
        char status[kCudaStatusSize] = {};
        RunCudaKernel(table.data(), width, height, input.data(), output.data(), c.lutSize, 0.5f, 0.0f, 1.0f,
                      c.components, status);
        EXPECT_EQ(std::string(status), c.status);
        EXPECT_EQ(std::vector<float>(output.begin(), output.begin() + input.size()), input);
        EXPECT_EQ(std::vector<float>(output.begin() + input.size(), output.end()),
                  std::vector<float>(width * c.components, -7.0f));
    }
}

TEST_F(CudaWithoutDevice, EmptyFrameWritesNothing)
{
    const std::vector<float> input(16, 0.5f);
    std::vector<float> output(16, -7.0f);
    char status[kCudaStatusSize] = {};
    RunCudaKernel(nullptr, 0, 4, input.data(), output.data(), 0, 1.0f, 0.0f, 1.0f, 4, status);
    EXPECT_EQ(std::string(status), "CUDA No LUT");
    EXPECT_EQ(output, std::vector<float>(16, -7.0f));
}

} // namespace
