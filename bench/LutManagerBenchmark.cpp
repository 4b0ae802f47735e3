// LUT Manager listing benchmark. Needs a display (an Xvfb will do):
//   DISPLAY=:N build/bench/huemill-lut-manager-bench
// Time: a local folder of 50 .cube LUTs (33³) listed with a 1920×1080 float RGBA frame, from the
// click that starts the listing to the grid on show.
// Memory: the peak resident memory of a whole process that opens the window on a folder of 300
// such LUTs, on the same folder with 8 files of 512 MiB without line ends beside them (sparse: no
// disk cost; no LUTs, so no cells), on a folder of 2,000 LUTs, and on a folder of 2 LUTs beside 16
// files of a few bytes that declare the largest table (8 .cube, 8 .3dl: each a LUT of that edge),
// and closes it once the grid is up; each folder runs in a process of its own (this program
// started again), measured by the kernel's high-water mark (VmHWM).
// Frame shape: the same peak for a folder of 10 LUTs listed with a 4×1080 float frame (far taller
// than wide) beside a 1920×1080 one; "--frame-shape" runs this case alone.
#include "GalleryDriver.h"
#include "bench/ProcessMemory.h"
#include "manager/LutGallery.h"
#include "tests/host/EventPump.h"
#include "tests/testutil/ScratchDir.h"
#include "tests/testutil/UnusualEntries.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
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
constexpr int kFrameWidth = 1920, kFrameHeight = 1080;
// Files of their own; the rest of a large folder are hard links to them (regular files all).
constexpr int kDistinctLuts = 20;
// Line-less files beside the LUTs of one memory run: as many as the listing reads at once.
constexpr int kLinelessFiles = 8;
constexpr std::uint64_t kLinelessBytes = std::uint64_t(512) << 20;
// Files of a few bytes declaring a 255³ table, beside 2 LUTs: each is a LUT of that edge.
constexpr int kLargestDeclared = 255;
constexpr int kDeclaringFiles = 16;
constexpr int kDeclaringBeside = 2;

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

std::string lutName(int i)
{
    char name[32];
    std::snprintf(name, sizeof name, "look%04d.cube", i);
    return name;
}

void writeLuts(const std::string& folder, int count)
{
    for (int i = 0; i < count; ++i) {
        const std::string path = folder + "/" + lutName(i);
        if (i < kDistinctLuts)
            writeLut(path, i);
        else
            std::filesystem::create_hard_link(folder + "/" + lutName(i % kDistinctLuts), path);
    }
}

double msSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

std::shared_ptr<LutGallery> galleryWithFrame(int width = kFrameWidth, int height = kFrameHeight)
{
    std::vector<float> frame(size_t(width) * height * 4);
    for (size_t i = 0; i < frame.size(); ++i)
        frame[i] = float(i % 997) / 997.0f;
    auto gallery = std::make_shared<LutGallery>();
    gallery->updateImage(frame.data(), width, height, 4, 16);
    return gallery;
}

// A step that waits until the grid of a finished listing is on show.
bool gridShown()
{
    nanogui::Screen* screen = gallery::screen();
    return screen && gallery::showsGrid(screen) && !gallery::progressLabel(screen);
}

// The child of one memory run: opens the window on the folder with a frame of that size, closes it
// once the grid is up and prints the cells it showed.
int listOnce(const std::string& folder, int frameWidth, int frameHeight)
{
    auto gallery = galleryWithFrame(frameWidth, frameHeight);
    size_t cells = 0;
    testhost::queueEventStep([&] {
        if (!gridShown())
            return false;
        cells = gallery::cells(gallery::screen()).size();
        gallery::closeWindow(gallery::screen());
        return true;
    });
    gallery->start((folder + "/" + lutName(0)).c_str());
    std::printf("%zu %ld\n", cells, processStatusKb("VmHWM"));
    return 0;
}

// Peak resident memory in MB of a process of its own listing folder with a float frame of that
// size; negative on failure or when the grid did not show `cells` cells.
double listingPeakMegabytes(const std::string& folder, long cells, int frameWidth = kFrameWidth,
                            int frameHeight = kFrameHeight)
{
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string frame = " " + std::to_string(frameWidth) + " " + std::to_string(frameHeight);
    FILE* child = popen(("'" + self + "' --list '" + folder + "'" + frame).c_str(), "r");
    if (!child)
        return -1.0;
    // The child's last line; the toolkit may write lines of its own before it.
    long shown = 0, peak = -1;
    bool read = false;
    char line[256];
    while (std::fgets(line, sizeof line, child))
        read = std::sscanf(line, "%ld %ld", &shown, &peak) == 2;
    if (pclose(child) != 0 || !read || shown != cells || peak < 0)
        return -1.0;
    return double(peak) / 1024.0;
}

// The same for a folder of count LUTs and `lineless` files without line ends.
double peakMegabytes(int count, int lineless = 0, int frameWidth = kFrameWidth, int frameHeight = kFrameHeight)
{
    ScratchDir dir;
    writeLuts(dir.path(), count);
    for (int i = 0; i < lineless; ++i)
        writeSparseFile(dir.file("lineless" + std::to_string(i) + ".cube"), off_t(kLinelessBytes));
    return listingPeakMegabytes(dir.path(), count, frameWidth, frameHeight);
}

// The same for 2 LUTs and the files declaring the largest table.
double declaredTablesPeakMegabytes()
{
    ScratchDir dir;
    writeLuts(dir.path(), kDeclaringBeside);
    makeLutsDeclaringTables(dir.path(), kDeclaringFiles, kLargestDeclared);
    return listingPeakMegabytes(dir.path(), kDeclaringBeside + kDeclaringFiles);
}

int timeListing()
{
    ScratchDir dir;
    std::printf("Writing %d LUTs of %d^3 to %s\n", kLuts, kLutSize, dir.path().c_str());
    writeLuts(dir.path(), kLuts);
    std::filesystem::create_directory(dir.file("empty"));
    auto gallery = galleryWithFrame();

    // The window opens on an empty sub-folder. Each run goes up with the toolbar's button, which
    // lists the folder of 50 LUTs, then back into the empty folder.
    std::vector<double> times;
    size_t cells = 0;
    auto start = std::chrono::steady_clock::now();
    for (int run = 0; run < kRuns; ++run) {
        testhost::queueEventStep([&] {
            if (!gridShown())
                return false;
            nanogui::Screen* screen = gallery::screen();
            start = std::chrono::steady_clock::now();
            gallery::click(screen, gallery::toolbarButton(screen, gallery::Up));
            return true;
        });
        testhost::queueEventStep([&] {
            if (!gridShown())
                return false;
            times.push_back(msSince(start));
            nanogui::Screen* screen = gallery::screen();
            cells = gallery::cells(screen).size();
            // The folder left is the current cell, scrolled into view.
            if (nanogui::Widget* empty = gallery::cell(screen, "empty"))
                gallery::click(screen, gallery::picture(empty));
            return true;
        });
    }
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
                kLutSize, kFrameWidth, kFrameHeight, kRuns);
    std::printf("  %9.1f ms to the grid   %7.2f ms per LUT   (target: under 1000 ms)\n", median, median / kLuts);
    std::printf("  fastest %.1f ms, slowest %.1f ms\n", times.front(), times.back());
    return 0;
}

int measureMemory()
{
    const double small = peakMegabytes(300);
    const double withLineless = peakMegabytes(300, kLinelessFiles);
    const double large = peakMegabytes(2000);
    const double declared = declaredTablesPeakMegabytes();
    if (small < 0 || withLineless < 0 || large < 0 || declared < 0) {
        std::fprintf(stderr, "a memory run failed\n");
        return 1;
    }
    std::printf("Peak resident memory of the whole process, window listing local LUTs of %d^3 (%dx%d float frame):\n",
                kLutSize, kFrameWidth, kFrameHeight);
    const std::string linelessLabel = "300 LUTs, " + std::to_string(kLinelessFiles) + " line-less files of " +
                                      std::to_string(kLinelessBytes >> 20) + " MiB:";
    std::printf("  %-44s %8.1f MB   (target: under 400 MB)\n", "300 LUTs:", small);
    std::printf("  %-44s %8.1f MB   increase from 300: %.1f MB\n", linelessLabel.c_str(), withLineless,
                withLineless - small);
    std::printf("  %-44s %8.1f MB   increase from 300: %.1f MB\n", "2,000 LUTs:", large, large - small);
    const std::string declaredLabel = std::to_string(kDeclaringBeside) + " LUTs, " + std::to_string(kDeclaringFiles) +
                                      " tiny files declaring " + std::to_string(kLargestDeclared) + "^3:";
    std::printf("  %-44s %8.1f MB   (target: under 600 MB)\n", declaredLabel.c_str(), declared);
    return 0;
}

// The frame's shape: a thumbnail follows the frame's aspect, and every cell's picture and
// texture with it.
int measureFrameShapeMemory()
{
    constexpr int luts = 10;
    const double wide = peakMegabytes(luts, 0, kFrameWidth, kFrameHeight);
    const double tall = peakMegabytes(luts, 0, 4, 1080);
    if (wide < 0 || tall < 0) {
        std::fprintf(stderr, "a frame-shape memory run failed\n");
        return 1;
    }
    std::printf("Peak resident memory of the whole process, window listing %d local LUTs of %d^3, by float frame:\n",
                luts, kLutSize);
    std::printf("  %-44s %8.1f MB\n", "1920x1080:", wide);
    std::printf("  %-44s %8.1f MB   (target: under 600 MB)\n", "4x1080:", tall);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        std::fprintf(stderr, "huemill-lut-manager-bench: needs a display (DISPLAY)\n");
        return 2;
    }
    if (argc == 5 && std::string(argv[1]) == "--list")
        return listOnce(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
    if (argc == 2 && std::string(argv[1]) == "--frame-shape")
        return measureFrameShapeMemory();
    const int timed = timeListing();
    const int memory = measureMemory();
    const int shape = measureFrameShapeMemory();
    return memory != 0 || shape != 0 ? 1 : timed;
}
