#pragma once

#include <array>
#include <functional>
#include <vector>

// Tables and reference lookups for tests, computed in double precision and independently of
// the product's lookups.

using Rgb = std::array<double, 3>;

// A table of N³ entries (red fastest) whose node (r, g, b) holds f(r, g, b) on the [0, 1] grid.
std::vector<float> makeTable(int n, const std::function<Rgb(double r, double g, double b)>& f);
std::vector<float> identityTable(int n);

// An affine map: every interpolation reproduces it exactly, inside the cube and beyond it.
Rgb affine(double r, double g, double b);
std::vector<float> affineTable(int n);

// A bumpy table whose interpolated values depend on the tetrahedron chosen.
Rgb bumpy(double r, double g, double b);

struct Fractions {
    int lo[3];  // cell per axis, red, green, blue
    int hi[3];
    double f[3];
};

// Cell and fraction of mapped inputs: clamped for the cell, unclamped for the fraction.
Fractions cellOf(int n, double r, double g, double b);

// Tetrahedral interpolation as a walk from the cell's first node along the axes in order of
// decreasing fraction.
Rgb referenceTetrahedral(const std::vector<float>& table, int n, double r, double g, double b);
Rgb referenceTrilinear(const std::vector<float>& table, int n, double r, double g, double b);
