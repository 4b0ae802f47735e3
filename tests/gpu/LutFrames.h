#pragma once

#include <vector>

// Float frames and LUT tables for the back-end tests, with the expected
// result computed through the CPU tetrahedral lookup.

// width × height pixels of `components` floats from [low, low + 1.1 × (high − low)):
// mostly inside the range, a tenth above it.
std::vector<float> makeFrame(int width, int height, int components, unsigned seed, float low = 0.0f,
                             float high = 1.0f);

// A table of n³ entries whose interpolated values depend on the tetrahedron chosen.
std::vector<float> makeCurvedTable(int n);

// The buffer kernel's result: the lookup blended with the input's red, green
// and blue; alpha copied.
std::vector<float> expectedLutFrame(const std::vector<float>& input, int components, const std::vector<float>& table,
                                    int n, float blend, float inputRange0, float inputRange1);

// The input scale every back-end receives.
float inputScale(float inputRange0, float inputRange1);
