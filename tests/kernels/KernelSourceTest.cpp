/*
 * Inspects the kernel source strings without compiling them. The Metal source must define
 * apply_lut, bind each named argument to its fixed buffer index and take the thread position as a
 * uint2. Both OpenCL sources must exist and define an apply_lut kernel.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "render/kernels/BufferKernelSource.h"
#include "render/kernels/ImageKernelSource.h"
#include "render/kernels/MetalKernelSource.h"

namespace {

TEST(KernelSource, MetalNamesApplyLutWithItsBufferIndices)
{
    const std::string source = kMetalKernelSource;
    EXPECT_NE(source.find("kernel void apply_lut("), std::string::npos);
    const std::pair<const char*, int> bindings[] = {
        {"p_Input", 0},        {"p_Output", 8},       {"p_Width", 11},       {"p_Height", 12},
        {"p_LutSize", 13},     {"p_Blend", 14},       {"p_InputRange0", 15}, {"p_InputRange1", 16},
        {"p_PixelBytes", 17},  {"p_LUT", 18},
    };
    for (const auto& [name, index] : bindings) {
        // Matches the whole name, then "[[ buffer(N) ]]" with optional spaces, as in "p_Output
        // [[buffer(8)]]".
        const std::regex binding(std::string("\\b") + name + R"(\s*\[\[\s*buffer\()" + std::to_string(index) + R"(\)\s*\]\])");
        EXPECT_TRUE(std::regex_search(source, binding)) << name << " at " << index;
    }
    EXPECT_TRUE(std::regex_search(source, std::regex(R"(uint2\s+id\s*\[\[\s*thread_position_in_grid\s*\]\])")));
}

TEST(KernelSource, OpenCLProgramsNameApplyLut)
{
    for (const char* source : {kImageKernelSource, kBufferKernelSource}) {
        // Checked before the string is built, since constructing a std::string from null is
        // undefined.
        ASSERT_NE(source, nullptr);
        EXPECT_NE(std::string(source).find("__kernel void apply_lut("), std::string::npos);
    }
}

}  // namespace
