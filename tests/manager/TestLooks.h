#pragma once
// Small .cube files for the LUT Manager's tests: a look given as a function of the colour.

#include <functional>
#include <string>
#include <vector>

// A .cube file of edge length n whose entry at (r, g, b) is look(r, g, b), each in 0..1.
void writeCube(const std::string& path, int n,
               const std::function<std::vector<float>(float, float, float)>& look);
// Red, green and blue swapped round: red shows where the frame was blue.
std::vector<float> rotateChannels(float r, float g, float b);
std::vector<float> identity(float r, float g, float b);
