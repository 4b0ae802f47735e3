// LUT Manager listing benchmark: a local folder of 50 .cube LUTs (33³) listed with a 1920×1080
// float RGBA frame, from the listing's start to the grid on show, with the progress page's pause
// and repaint after each entry. Needs a display (an Xvfb will do):
//   DISPLAY=:N build/bench/huemill-lut-manager-bench
#include "GalleryDriver.h"
#include "manager/LutGallery.h"
#include "tests/host/EventPump.h"
#include "tests/testutil/ScratchDir.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kLuts = 50;
constexpr int kLutSize = 33;
constexpr int kRuns = 5;

void writeLut(const std::string& path, int variant)
{
    std::ofstream out(path);
    out << "LUT_3D_SIZE " << kLutSize << "\n";
    char line[64];
    const float gamma = 0.6f + 0.02f * float(variant);
    for (int b = 0; b < kLutSize; ++b)
        for (int g = 0; g < kLutSize; ++g)
            for (int r = 0; r < kLutSize; ++r) {
                const float s = 1.0f / (kLutSize - 1);
                std::snprintf(line, sizeof line, "%.6f %.6f %.6f\n", std::pow(r * s, gamma), g * s,
                              std::pow(b * s, 1.0f / gamma));
                out << line;
            }
}

double msSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main()
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        std::fprintf(stderr, "huemill-lut-manager-bench: needs a display (DISPLAY)\n");
        return 2;
    }
    ScratchDir dir;
    std::printf("Writing %d LUTs of %d^3 to %s\n", kLuts, kLutSize, dir.path().c_str());
    for (int i = 0; i < kLuts; ++i)
        writeLut(dir.file("look" + std::to_string(i) + ".cube"), i);
    std::filesystem::create_directory(dir.file("empty"));

    const int width = 1920, height = 1080;
    std::vector<float> frame(size_t(width) * height * 4);
    for (size_t i = 0; i < frame.size(); ++i)
        frame[i] = float(i % 997) / 997.0f;
    auto gallery = std::make_shared<LutGallery>();
    gallery->updateImage(frame.data(), width, height, 4, 16);

    // The window opens on an empty sub-folder. Each run goes up with the toolbar's button, which
    // lists the folder of 50 LUTs, then back into the empty folder.
    std::vector<double> times;
    size_t cells = 0;
    for (int run = 0; run < kRuns; ++run)
        testhost::queueEventStep([&] {
            nanogui::Screen* screen = gallery::screen();
            const auto start = std::chrono::steady_clock::now();
            gallery::click(screen, gallery::toolbarButton(screen, gallery::Up));
            times.push_back(msSince(start));
            cells = gallery::cells(screen).size();
            // The folder left is the current cell, scrolled into view.
            if (nanogui::Widget* empty = gallery::cell(screen, "empty"))
                gallery::click(screen, gallery::picture(empty));
            return true;
        });
    testhost::queueEventStep([&] {
        gallery::closeWindow(gallery::screen());
        return true;
    });
    gallery->start(dir.file("empty/none.cube").c_str());

    if (times.size() != size_t(kRuns) || cells != size_t(kLuts) + 1) {
        std::fprintf(stderr, "the listing did not run as planned (%zu runs, %zu cells)\n", times.size(), cells);
        return 1;
    }
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    std::printf("Listing %d local .cube LUTs (%d^3) with a %dx%d float RGBA frame, median of %d:\n", kLuts,
                kLutSize, width, height, kRuns);
    std::printf("  %9.1f ms to the grid   %7.2f ms per LUT   (target: under 1000 ms)\n", median, median / kLuts);
    std::printf("  fastest %.1f ms, slowest %.1f ms\n", times.front(), times.back());
    return 0;
}
