#pragma once

#include <vector>

// What a LUT back-end must make of a frame, through the CPU tetrahedral lookup.

// The buffer kernel's result: the lookup blended with the input's red, green
// and blue; alpha copied.
std::vector<float> expectedLutFrame(const std::vector<float>& input, int components, const std::vector<float>& table,
                                    int n, float blend, float inputRange0, float inputRange1);

// The input scale every back-end receives.
float inputScale(float inputRange0, float inputRange1);
