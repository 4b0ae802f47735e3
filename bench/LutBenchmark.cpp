// LUT engine benchmark: file load times, and the CPU lookups and the OpenCL image kernel on a
// 3840×2160 frame with a 33³ LUT, on one core and on all cores. Every path is given as a ratio to
// a one-thread copy of a frame of its depth; the vector lookups run beside their scalar reference,
// on the instruction set they were dispatched to and on every other one compiled in, and the
// lines marked "target" compare with the goals the render-speed work set.
// Run: build/bench/huemill_bench_lut (it starts itself once more for the one-thread OpenCL run).
#include <CL/opencl.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "bench/ProcessMemory.h"
#include "hwy/targets.h"
#include "lut/Lut.h"
#include "lut/LutInterpolation.h"
#include "render/kernels/ImageKernelSource.h"

namespace {

constexpr int kWidth = 3840;
constexpr int kHeight = 2160;
constexpr int kPixels = kWidth * kHeight;
constexpr int kLutSize = 33;
constexpr int kRuns = 5;

// Goals: a 65³ .cube loads in 25 ms; applyLutCPU on floats, one thread, takes at most four
// one-thread frame copies.
constexpr double kCubeLoadTargetMs = 25.0;
constexpr double kLookupTargetRatio = 4.0;

// Median wall time of `runs` calls, in milliseconds.
double medianMs(const std::function<void()>& work, int runs = kRuns)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Runs work(first, count) over the frame's rows split into `threads` bands.
void inBands(int threads, const std::function<void(int firstRow, int rows)>& work)
{
    std::vector<std::thread> pool;
    const int rowsPerBand = (kHeight + threads - 1) / threads;
    for (int first = 0; first < kHeight; first += rowsPerBand)
        pool.emplace_back(work, first, std::min(rowsPerBand, kHeight - first));
    for (std::thread& t : pool)
        t.join();
}

void report(const char* what, double ms, double copyMs)
{
    std::printf("  %-44s %9.2f ms/frame %9.1f Mpixel/s %7.2f x copy\n", what, ms, kPixels / ms / 1000.0,
                ms / copyMs);
}

const char* verdict(bool met)
{
    return met ? "met" : "NOT met";
}

std::vector<float> gradedTable()
{
    std::vector<float> table(std::size_t(kLutSize) * kLutSize * kLutSize * 4);
    for (int b = 0; b < kLutSize; ++b)
        for (int g = 0; g < kLutSize; ++g)
            for (int r = 0; r < kLutSize; ++r) {
                float* e = &table[4 * (std::size_t(b) * kLutSize * kLutSize + g * kLutSize + r)];
                const float fr = r / 32.0f, fg = g / 32.0f, fb = b / 32.0f;
                e[0] = fr * fr * 0.9f + 0.05f * fb;
                e[1] = fg * (1.1f - 0.2f * fr);
                e[2] = 0.5f * fb + 0.5f * fb * fg;
                e[3] = 1.0f;
            }
    return table;
}

// Peak resident memory while work runs, above what was resident before, in MiB (-1 when the
// system cannot reset the peak).
double peakGrowthMiB(const std::function<void()>& work)
{
    {
        std::ofstream reset("/proc/self/clear_refs");
        reset << "5";  // the peak starts again from what is resident now
        if (!reset.flush())
            return -1.0;
    }
    const long before = processStatusKb("VmRSS");
    work();
    return (processStatusKb("VmHWM") - before) / 1024.0;
}

// A file without line ends is one line. A reader that keeps the block reads it whole, in time
// and memory in proportion to its size, so the larger one shows a ratio of about 4 for both; one
// that skips the block (the effect, the listing) gives up at the line limit whatever the size.
// The kernel counts resident memory per processor in batches, so a peak of about 1 MiB or less
// may read as 0.
void benchLinelessFiles(const std::filesystem::path& dir)
{
    // Large blocks come from the system and go back to it when freed, so each peak is the
    // reader's own rather than memory an earlier step left in the heap.
    mallopt(M_MMAP_THRESHOLD, 1 << 17);
    const int sizesMiB[2] = {16, 64};
    const std::string paths[2] = {(dir / "lineless16.cube").string(), (dir / "lineless64.cube").string()};
    for (int i = 0; i < 2; ++i) {
        std::ofstream out(paths[i], std::ios::binary);
        const std::string mebibyte(std::size_t(1) << 20, '7');
        for (int m = 0; m < sizesMiB[i]; ++m)
            out << mebibyte;
    }
    for (const bool skipBlob : {true, false}) {
        const char* mode = skipBlob ? "block skipped" : "block kept";
        double ms[2], peak[2];
        for (int i = 0; i < 2; ++i) {
            std::string blob;
            peak[i] = peakGrowthMiB([&] { Lut::loadFromFileCUBE(paths[i], blob, skipBlob); });
            ms[i] = medianMs([&] { Lut::loadFromFileCUBE(paths[i], blob, skipBlob); }, 3);
            std::printf("  load line-less %3d MiB .cube, %-13s %9.2f ms, peak memory +%.1f MiB\n", sizesMiB[i],
                        mode, ms[i], peak[i]);
        }
        if (skipBlob)
            std::printf("  line-less 64 MiB / 16 MiB, %-13s time x %.2f (bounded: 1)\n", mode, ms[1] / ms[0]);
        else
            std::printf("  line-less 64 MiB / 16 MiB, %-13s time x %.2f, memory x %.2f (linear: 4)\n", mode,
                        ms[1] / ms[0], peak[1] / peak[0]);
    }
}

void benchLoading(const std::filesystem::path& dir)
{
    std::printf("LUT files\n");
    const std::string cube = (dir / "bench65.cube").string();
    {
        std::ofstream out(cube);
        out << "TITLE \"bench\"\nLUT_3D_SIZE 65\n";
        for (int b = 0; b < 65; ++b)
            for (int g = 0; g < 65; ++g)
                for (int r = 0; r < 65; ++r)
                    out << r / 64.0 << ' ' << g / 64.0 << ' ' << b / 64.0 << '\n';
    }
    const std::string dl = (dir / "bench64.3dl").string();
    {
        std::ofstream out(dl);
        for (int i = 0; i < 64; ++i)
            out << (i * 4095 / 63) << (i < 63 ? " " : "\n");
        for (int r = 0; r < 64; ++r)
            for (int g = 0; g < 64; ++g)
                for (int b = 0; b < 64; ++b)
                    out << r * 65 << ' ' << g * 65 << ' ' << b * 65 << '\n';
    }
    std::string blob;
    int n = 0;
    const double cubeMs = medianMs([&] { n = Lut::loadFromFileCUBE(cube, blob, true).getDimSize(); });
    std::printf("  load 65^3 .cube  %9.2f ms (N = %d)   target <= %.0f ms: %s\n", cubeMs, n, kCubeLoadTargetMs,
                verdict(cubeMs <= kCubeLoadTargetMs));
    const double dlMs = medianMs([&] { n = Lut::loadFromFile3DL(dl, blob, true).getDimSize(); });
    std::printf("  load 64^3 .3dl   %9.2f ms (N = %d)\n", dlMs, n);
    benchLinelessFiles(dir);
}

// One frame in every form the lookups take, with the outputs of each path.
struct Frames {
    std::vector<float> srcF, dstF, refF;
    std::vector<unsigned char> src8, dst8, ref8;

    Frames() : srcF(std::size_t(kPixels) * 4), dstF(srcF.size()), refF(srcF.size()), src8(srcF.size()),
               dst8(srcF.size()), ref8(srcF.size())
    {
        for (std::size_t i = 0; i < srcF.size(); ++i) {
            src8[i] = static_cast<unsigned char>((i * 2654435761u) >> 24);
            srcF[i] = src8[i] / 255.0f;
        }
    }
    static std::size_t rowValues() { return std::size_t(kWidth) * 4; }
};

// Every CPU lookup takes (source, destination, table, range, map flag, N, count, components).
template <typename Src, typename Dst>
using Lookup = void (*)(const Src*, Dst*, const float*, float, float, bool, unsigned char, int, unsigned char);

// `lookup` of the frame through `table`, its rows split into `threads` bands.
template <typename Src, typename Dst>
std::function<void()> onBands(int threads, const std::vector<float>& table, const std::vector<Src>& src,
                              std::vector<Dst>& dst, Lookup<Src, Dst> lookup)
{
    return [threads, &table, &src, &dst, lookup] {
        inBands(threads, [&](int first, int rows) {
            const std::size_t at = std::size_t(first) * Frames::rowValues();
            lookup(&src[at], &dst[at], table.data(), 0.0f, 1.0f, false, kLutSize, rows * kWidth, 4);
        });
    };
}

struct Copies {
    double floatMs;
    double byteMs;
};

Copies oneThreadCopies(Frames& f)
{
    return Copies{medianMs([&] { std::memcpy(f.dstF.data(), f.srcF.data(), f.srcF.size() * sizeof(float)); }),
                  medianMs([&] { std::memcpy(f.dst8.data(), f.src8.data(), f.src8.size()); })};
}

// How often the vector results differ from the scalar reference's on this frame.
template <typename T>
void compareWithReference(const char* what, const std::vector<T>& simd, const std::vector<T>& reference)
{
    std::size_t differing = 0;
    double largest = 0.0;
    for (std::size_t i = 0; i < simd.size(); ++i) {
        const double d = std::fabs(double(simd[i]) - double(reference[i]));
        if (d > 0.0 || (std::isnan(double(simd[i])) != std::isnan(double(reference[i])))) {
            ++differing;
            largest = std::max(largest, d);
        }
    }
    std::printf("  vector against scalar reference, %s: %zu of %zu values differ (largest difference %g)\n", what,
                differing, simd.size(), largest);
}

// A vector lookup beside its scalar reference, both against `copyMs`; on one thread their results
// are compared. Returns the vector lookup's time.
template <typename Src, typename Dst>
double withReference(const char* what, int threads, const std::vector<float>& table, const std::vector<Src>& src,
                     std::vector<Dst>& dst, std::vector<Dst>& ref, double copyMs, Lookup<Src, Dst> lookup,
                     Lookup<Src, Dst> reference)
{
    const double ms = medianMs(onBands(threads, table, src, dst, lookup));
    report(what, ms, copyMs);
    report((std::string(what) + ", scalar").c_str(), medianMs(onBands(threads, table, src, ref, reference)), copyMs);
    if (threads == 1)
        compareWithReference(what, dst, ref);
    return ms;
}

void benchCpu(const std::vector<float>& table, Frames& f, const Copies& copy, int threads)
{
    std::printf("CPU, %d thread(s), %dx%d RGBA, %d^3 LUT, against one-thread copies; vector lookups on %s\n", threads,
                kWidth, kHeight, kLutSize, lutSimdTarget());
    const std::size_t rowValues = Frames::rowValues();
    if (threads > 1) {
        report("frame copy, float", medianMs([&] {
                   inBands(threads, [&](int first, int rows) {
                       std::memcpy(&f.dstF[first * rowValues], &f.srcF[first * rowValues],
                                   rows * rowValues * sizeof(float));
                   });
               }),
               copy.floatMs);
        report("frame copy, 8-bit", medianMs([&] {
                   inBands(threads, [&](int first, int rows) {
                       std::memcpy(&f.dst8[first * rowValues], &f.src8[first * rowValues], rows * rowValues);
                   });
               }),
               copy.byteMs);
    } else {
        report("frame copy, float", copy.floatMs, copy.floatMs);
        report("frame copy, 8-bit", copy.byteMs, copy.byteMs);
    }

    const double tetraMs = withReference("applyLutCPU float", threads, table, f.srcF, f.dstF, f.refF, copy.floatMs,
                                         applyLutCPU, applyLutCPUScalar);
    withReference("applyLutCPU 8-bit", threads, table, f.src8, f.dst8, f.ref8, copy.byteMs, applyLutCPU,
                  applyLutCPUScalar);
    withReference("applyLutCPUTrilinear float", threads, table, f.srcF, f.dstF, f.refF, copy.floatMs,
                  applyLutCPUTrilinear, applyLutCPUTrilinearScalar);
    withReference("applyLutCPUTrilinear 8-bit to float", threads, table, f.src8, f.dstF, f.refF, copy.floatMs,
                  applyLutCPUTrilinear, applyLutCPUTrilinearScalar);
    if (threads == 1)
        std::printf("  target: applyLutCPU float, one thread, <= %.0f x copy: %s (%.2f x)\n", kLookupTargetRatio,
                    verdict(tetraMs <= kLookupTargetRatio * copy.floatMs), tetraMs / copy.floatMs);
}

// applyLutCPU on floats, one thread, on each instruction set compiled in that this processor has.
void benchInstructionSets(const std::vector<float>& table, Frames& f, const Copies& copy)
{
    std::printf("applyLutCPU float, one thread, on each instruction set\n");
    for (const auto target : lutSimdTargets()) {
        hwy::SetSupportedTargetsForTest(target);
        const std::string label = std::string("applyLutCPU float on ") + lutSimdTarget();
        report(label.c_str(), medianMs(onBands(1, table, f.srcF, f.dstF, applyLutCPU)), copy.floatMs);
    }
    hwy::SetSupportedTargetsForTest(0);
}

// The image kernel with the frame copied in and read back and the table made per frame, as on a
// device that cannot use host memory in place (huemill-render-bench times the in-place route).
double runImageKernel(const cl::Context& context, const cl::Device& device, const cl::Kernel& kernel,
                      const std::vector<float>& table, void* src, void* dst, cl_channel_type type)
{
    cl::CommandQueue queue(context, device);
    return medianMs([&] {
        const cl::ImageFormat format(CL_RGBA, type);
        cl::Image2D in(context, CL_MEM_READ_ONLY | CL_MEM_COPY_HOST_PTR, format, kWidth, kHeight, 0, src);
        cl::Image2D out(context, CL_MEM_WRITE_ONLY, format, kWidth, kHeight);
        cl::Buffer lut(context, CL_MEM_READ_ONLY, table.size() * sizeof(float));
        queue.enqueueWriteBuffer(lut, CL_TRUE, 0, table.size() * sizeof(float), table.data());
        cl::Kernel k = kernel;
        k.setArg(0, kWidth);
        k.setArg(1, kHeight);
        k.setArg(2, 0.0f);
        k.setArg(3, 1.0f);
        k.setArg(4, kLutSize);
        k.setArg(5, 1.0f);
        k.setArg(6, lut);
        k.setArg(7, in);
        k.setArg(8, out);
        queue.enqueueNDRangeKernel(
            k, cl::NullRange,
            cl::NDRange((kWidth + kImageKernelPixelsPerItem - 1) / kImageKernelPixelsPerItem, kHeight), cl::NullRange);
        queue.enqueueReadImage(out, CL_TRUE, {0, 0, 0}, {std::size_t(kWidth), std::size_t(kHeight), 1}, 0, 0, dst);
    });
}

void benchOpenCL(const std::vector<float>& table, const char* label)
{
    std::vector<cl::Platform> platforms;
    std::vector<cl::Device> devices;
    if (cl::Platform::get(&platforms) != CL_SUCCESS || platforms.empty() ||
        platforms[0].getDevices(CL_DEVICE_TYPE_ALL, &devices) != CL_SUCCESS || devices.empty()) {
        std::printf("OpenCL: no device\n");
        return;
    }
    const cl::Device device = devices[0];
    std::printf("OpenCL image kernel, %s, %s (vs one-thread copy)\n", label, device.getInfo<CL_DEVICE_NAME>().c_str());

    std::vector<float> srcF(std::size_t(kPixels) * 4), dstF(srcF.size());
    std::vector<unsigned char> src8(srcF.size()), dst8(srcF.size());
    for (std::size_t i = 0; i < srcF.size(); ++i) {
        src8[i] = static_cast<unsigned char>((i * 2654435761u) >> 24);
        srcF[i] = src8[i] / 255.0f;
    }
    const double copyF = medianMs([&] { std::memcpy(dstF.data(), srcF.data(), srcF.size() * sizeof(float)); });
    const double copy8 = medianMs([&] { std::memcpy(dst8.data(), src8.data(), src8.size()); });

    cl::Context context(device);
    cl::Program program(context, std::string(kImageKernelSource));
    if (program.build(std::vector<cl::Device>{device}) != CL_SUCCESS) {
        std::printf("  build failed: %s\n", program.getBuildInfo<CL_PROGRAM_BUILD_LOG>(device).c_str());
        return;
    }
    cl::Kernel kernel(program, "apply_lut");
    report("image kernel float", runImageKernel(context, device, kernel, table, srcF.data(), dstF.data(), CL_FLOAT),
           copyF);
    report("image kernel 8-bit", runImageKernel(context, device, kernel, table, src8.data(), dst8.data(), CL_UNORM_INT8),
           copy8);
}

// PoCL takes its thread count once per process, so the one-thread run is a child process.
void benchOpenCLOnOneThread()
{
    std::fflush(stdout);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "POCL_MAX_PTHREAD_COUNT=", 23) != 0)
            env.push_back(*e);
    env.push_back("POCL_MAX_PTHREAD_COUNT=1");
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    char self[] = "/proc/self/exe";
    char mode[] = "--opencl-one-thread";
    char* argv[] = {self, mode, nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, self, nullptr, nullptr, argv, envp.data()) != 0) {
        std::printf("OpenCL one thread: could not start\n");
        return;
    }
    int status = 0;
    waitpid(child, &status, 0);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--opencl-one-thread") == 0) {
        benchOpenCL(gradedTable(), "one PoCL thread");
        return 0;
    }
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "huemill-bench-lut";
    std::filesystem::create_directories(dir);
    benchLoading(dir);
    std::filesystem::remove_all(dir);

    const std::vector<float> table = gradedTable();
    Frames frames;
    const Copies copies = oneThreadCopies(frames);
    benchCpu(table, frames, copies, 1);
    benchInstructionSets(table, frames, copies);
    benchCpu(table, frames, copies, int(std::max(1u, std::thread::hardware_concurrency())));
    benchOpenCLOnOneThread();
    benchOpenCL(table, "all PoCL threads");
    return 0;
}
