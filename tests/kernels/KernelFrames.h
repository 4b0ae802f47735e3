#pragma once

#include <array>
#include <vector>

// Frames and expected results shared by the kernel tests. Every kernel maps the colour, clamps
// it to the cube and blends with the unmapped source; the expected LUT colour comes from the
// CPU tetrahedral lookup of the mapped, clamped colour.

using Pixel = std::array<float, 4>;

struct KernelCase {
    const char* name;
    int lutSize;
    float blend;
    float inputRange0;
    float inputRange1;
    bool identity;  // identity table rather than a bumpy one
};

const std::vector<KernelCase>& kernelCases();

std::vector<float> tableFor(const KernelCase& c);

// width × height pixels of four floats: pseudo-random values somewhat beyond [min, max], with
// the exact range ends, 1.0 and 0.0 among them.
std::vector<float> makeFrame(int width, int height, float min, float max, unsigned seed);

// The LUT colour (red, green, blue) a kernel computes for one source pixel before blending.
std::array<float, 3> expectedLutColour(const std::vector<float>& table, const KernelCase& c, const float* in);
