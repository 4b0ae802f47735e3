#pragma once

#include <vector>

// Float frames and LUT tables for the back-end tests.

// width × height pixels of `components` floats from [low, low + 1.1 × (high − low)):
// mostly inside the range, a tenth above it.
std::vector<float> makeFrame(int width, int height, int components, unsigned seed, float low = 0.0f,
                             float high = 1.0f);

// A table of n³ entries whose interpolated values depend on the tetrahedron chosen.
std::vector<float> makeCurvedTable(int n);
