/*
 * Writes small 3D lookup-table text files for tests from a colour function, and gives two such
 * functions: one that rotates the channels and one that passes colours through.
 */
#include "TestLooks.h"

#include <fstream>

void writeCube(const std::string& path, int n,
               const std::function<std::vector<float>(float, float, float)>& look) {
    std::ofstream out(path);
    out << "LUT_3D_SIZE " << n << "\n";
    // Red changes fastest and blue slowest; with n = 3, each axis samples 0, 0.5 and 1.
    for (int b = 0; b < n; ++b)
        for (int g = 0; g < n; ++g)
            for (int r = 0; r < n; ++r) {
                const std::vector<float> v = look(r / float(n - 1), g / float(n - 1), b / float(n - 1));
                out << v[0] << " " << v[1] << " " << v[2] << "\n";
            }
}

std::vector<float> rotateChannels(float r, float g, float b) {
    return {b, r, g};
}

std::vector<float> identity(float r, float g, float b) {
    return {r, g, b};
}
