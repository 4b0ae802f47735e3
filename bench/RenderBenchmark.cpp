// Frames rendered through the bundle in the test host with a 33³ LUT, on the OpenCL image kernel,
// on the CPU fall-back and, for float frames, on the host's own OpenCL queue (PoCL; the time
// includes the host's upload and read-back of its buffers), against the copy without a LUT. Each
// case runs in a process of its own, so that its OpenCL environment and its peak memory are its
// own. The CPU path's image kernel is also timed alone on a whole frame in one run, and a last
// line times the host-queue launcher alone on buffers already on the device, as a GPU host holds
// its frames. Each time and peak is also given as a multiple of the bypass case's
// in the same run, and the run ends with the render targets and whether they were met.
//
//   huemill-render-bench [runs] [path]   ms per frame (median) and peak memory per case; with a
//                                        path name ("OpenCL", "CPU fall-back" ...) only that path
//                                        and the bypass

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <CL/cl.h>

#include "effect/GainPlugin.h"
#include "lut/Lut.h"
#include "render/OpenCLBackend.h"
#include "render/OpenCLImageKernel.h"
#include "tests/host/TestHostApi.h"

using namespace testhost;

namespace {

enum class Path { Bypass, OpenCL, CpuFallback, HostQueue, Launcher, ImageKernel };
const char* const kPathNames[] = {"bypass", "OpenCL", "CPU fall-back", "host queue", "launcher only", "image kernel"};

struct Frame {
    const char* label;
    int width, height;
    Depth depth;
};
const Frame kFrames[] = {{"1920x1080 8-bit RGBA", 1920, 1080, Depth::Byte},
                         {"3840x2160 float RGBA", 3840, 2160, Depth::Float}};

struct Result {
    double medianMs;
    double peakMB;
    char status[96];
};

Lut twistedLut(int n)
{
    std::shared_ptr<float[]> table(new float[size_t(n) * n * n * 4]);
    for (int b = 0; b < n; ++b)
        for (int g = 0; g < n; ++g)
            for (int r = 0; r < n; ++r) {
                float* e = &table[(size_t(b) * n * n + size_t(g) * n + r) * 4];
                const float top = float(n - 1);
                e[0] = 0.1f + 0.8f * (g / top) * (g / top);
                e[1] = 0.2f + 0.6f * (b / top);
                e[2] = 0.9f * (r / top);
                e[3] = 1.0f;
            }
    return Lut(LutTable(table), n, 0.0f, 1.0f);
}

double medianOf(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

double peakMB()
{
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

Result runCase(const Frame& frame, Path path, int runs)
{
    HostConfig config;
    config.threads = 8;
    config.openCLRenderSupported = path == Path::HostQueue ? "true" : "false";
    TestHost host(config);
    std::unique_ptr<OpenCLQueue> queue;
    RenderRequest request;
    if (path == Path::HostQueue) {
        queue = std::make_unique<OpenCLQueue>();
        request.openCLEnabled = true;
        request.openCLQueue = queue->queue();
    }
    auto bundle = Bundle::open(HUEMILL_BUNDLE_DIR);
    Plugin& plugin = bundle->plugin(0);
    plugin.load();
    plugin.describe();
    plugin.describeInContext(kOfxImageEffectContextFilter);
    std::unique_ptr<Instance> instance = plugin.createInstance(kOfxImageEffectContextFilter);
    if (!instance) {
        std::fprintf(stderr, "could not create an instance\n");
        std::exit(1);
    }
    if (path != Path::Bypass) {
        auto* effect = static_cast<OFX::ImageEffect*>(instance->properties().getPointer(kOfxPropInstanceData));
        static_cast<GainPlugin*>(effect)->makeLutCurrent(twistedLut(33));
    }

    const OfxRectI bounds{0, 0, frame.width, frame.height};
    auto source = std::make_shared<TestImage>(frame.depth, Components::RGBA, bounds);
    source->fill([](int x, int y, int c) { return float((x * 7 + y * 3 + c * 61) % 256) / 255.0f; });
    instance->clip(kOfxImageEffectSimpleSourceClipName).setImage(source);
    instance->clip(kOfxImageEffectOutputClipName).setImage(std::make_shared<TestImage>(frame.depth, Components::RGBA, bounds));

    std::vector<double> ms;
    for (int i = -2; i < runs; ++i) {  // two warm-up frames: the OpenCL set-up and first touches
        const auto start = std::chrono::steady_clock::now();
        if (instance->render(request) != kOfxStatOK) {
            std::fprintf(stderr, "render failed\n");
            std::exit(1);
        }
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        if (i >= 0)
            ms.push_back(took.count());
    }
    Result result{};
    result.medianMs = medianOf(ms);
    result.peakMB = peakMB();
    std::snprintf(result.status, sizeof result.status, "%s", instance->param("devicename").getString().c_str());
    instance->destroy();
    instance.reset();
    plugin.unload();
    return result;
}

// RunOpenCLKernel on the host's queue with the float frame already in device buffers; the time
// runs until the queue is done.
Result runLauncher(const Frame& frame, int runs)
{
    OpenCLQueue queue;
    const size_t bytes = size_t(frame.width) * frame.height * 4 * sizeof(float);
    std::vector<float> pixels(bytes / sizeof(float));
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = float((i * 7 + i / 4 * 3) % 256) / 255.0f;
    cl_int error = CL_SUCCESS;
    auto context = static_cast<cl_context>(queue.context());
    cl_mem input = clCreateBuffer(context, CL_MEM_READ_WRITE | CL_MEM_COPY_HOST_PTR, bytes, pixels.data(), &error);
    cl_mem output = clCreateBuffer(context, CL_MEM_READ_WRITE, bytes, nullptr, &error);
    const Lut lut = twistedLut(33);
    std::vector<double> ms;
    for (int i = -2; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        RunOpenCLKernel(queue.queue(), frame.width, frame.height, reinterpret_cast<const float*>(input),
                        reinterpret_cast<float*>(output), lut.getData(), lut.getDimSize(), 1.0f, 0.0f, 1.0f, 4,
                        nullptr);
        clFinish(static_cast<cl_command_queue>(queue.queue()));
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        if (i >= 0)
            ms.push_back(took.count());
    }
    clReleaseMemObject(input);
    clReleaseMemObject(output);
    Result result{};
    result.medianMs = medianOf(ms);
    result.peakMB = peakMB();
    std::snprintf(result.status, sizeof result.status, "OpenCL: %s", queue.deviceName().c_str());
    return result;
}

// The CPU path's image kernel alone on the whole frame as one run, in the frame's memory: what
// the OpenCL path costs without the host, the bands and the effect around it.
Result runImageKernel(const Frame& frame, int runs)
{
    const bool bytes = frame.depth == Depth::Byte;
    const std::size_t rowBytes = std::size_t(frame.width) * 4 * (bytes ? 1 : 4);
    const std::size_t size = rowBytes * std::size_t(frame.height);
    std::vector<float> source(size / sizeof(float)), destination(source.size());
    if (bytes) {
        auto* sourceBytes = reinterpret_cast<unsigned char*>(source.data());
        for (std::size_t i = 0; i < size; ++i)
            sourceBytes[i] = static_cast<unsigned char>((i * 7) % 256);
    } else {
        for (std::size_t i = 0; i < source.size(); ++i)
            source[i] = float((i * 7 + i / 4 * 3) % 256) / 255.0f;
    }
    const Lut lut = twistedLut(33);
    const LutParams params{lut.getData(), lut.getDimSize(), 1.0f, 0.0f, 1.0f};
    OpenCLImageKernel& kernel = OpenCLImageKernel::shared();
    std::string error;
    Result result{};
    if (kernel.setUp(error) != OpenCLImageKernel::SetUp::Ready) {
        std::snprintf(result.status, sizeof result.status, "no OpenCL device");
        return result;
    }
    std::vector<double> ms;
    for (int i = -2; i < runs; ++i) {
        OpenCLImageKernel::TableCheck check;
        const auto start = std::chrono::steady_clock::now();
        if (!kernel.apply(params, check, frame.width, frame.height,
                          bytes ? OpenCLImageKernel::Pixels::Bytes : OpenCLImageKernel::Pixels::Floats,
                          {source.data(), rowBytes, size}, {destination.data(), rowBytes, size})) {
            std::snprintf(result.status, sizeof result.status, "failed");
            return result;
        }
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        if (i >= 0)
            ms.push_back(took.count());
    }
    result.medianMs = medianOf(ms);
    result.peakMB = peakMB();
    std::snprintf(result.status, sizeof result.status, "one run, in place");
    return result;
}

// Runs one case in a child process and hands its result back through a pipe.
bool runIsolated(const Frame& frame, Path path, int runs, Result& result)
{
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        if (path == Path::CpuFallback)
            setenv("OCL_ICD_VENDORS", "/nonexistent-huemill-icd-folder", 1);  // no OpenCL platform
        const Result r = path == Path::Launcher      ? runLauncher(frame, runs)
                         : path == Path::ImageKernel ? runImageKernel(frame, runs)
                                                     : runCase(frame, path, runs);
        const bool written = write(fds[1], &r, sizeof r) == ssize_t(sizeof r);
        _exit(written ? 0 : 1);
    }
    close(fds[1]);
    const bool read_ok = child > 0 && read(fds[0], &result, sizeof result) == ssize_t(sizeof result);
    close(fds[0]);
    int status = 0;
    if (child > 0)
        waitpid(child, &status, 0);
    return read_ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A path's time and peak memory as multiples of the bypass case's on the same frame.
struct Ratio {
    double time = 0.0;
    double peak = 0.0;
};

struct Target {
    int frame;
    Path path;
    double maxTime;
    double maxPeak;  // 0: no memory target
};
const Target kTargets[] = {{1, Path::CpuFallback, 1.3, 0.0},
                           {0, Path::CpuFallback, 4.0, 0.0},
                           {1, Path::OpenCL, 3.0, 1.5}};

}  // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    const std::string only = argc > 2 ? argv[2] : "";
    Ratio ratios[std::size(kFrames)][std::size(kPathNames)];
    std::printf("%-22s %-14s %-30s %9s %9s %8s %9s\n", "frame", "path", "status", "ms/frame", "x bypass", "peak MB",
                "x bypass");
    for (std::size_t f = 0; f < std::size(kFrames); ++f) {
        const Frame& frame = kFrames[f];
        Result bypass{};
        for (const Path path : {Path::Bypass, Path::OpenCL, Path::ImageKernel, Path::CpuFallback, Path::HostQueue,
                                Path::Launcher}) {
            // The host's device memory holds float frames only.
            if ((path == Path::HostQueue || path == Path::Launcher) && frame.depth != Depth::Float)
                continue;
            if (path != Path::Bypass && !only.empty() && only != kPathNames[int(path)])
                continue;
            Result r{};
            if (!runIsolated(frame, path, runs, r)) {
                std::printf("%-22s %-14s failed\n", frame.label, kPathNames[int(path)]);
                continue;
            }
            if (path == Path::Bypass)
                bypass = r;
            Ratio& ratio = ratios[f][int(path)];
            ratio.time = bypass.medianMs > 0 ? r.medianMs / bypass.medianMs : 0.0;
            ratio.peak = bypass.peakMB > 0 ? r.peakMB / bypass.peakMB : 0.0;
            std::printf("%-22s %-14s %-30.30s %9.2f %9.2f %8.1f %9.2f\n", frame.label, kPathNames[int(path)], r.status,
                        r.medianMs, ratio.time, r.peakMB, ratio.peak);
            std::fflush(stdout);
        }
    }
    std::printf("\ntargets (x the bypass case on the same frame)\n");
    for (const Target& t : kTargets) {
        const Ratio& r = ratios[t.frame][int(t.path)];
        if (r.time == 0.0)
            continue;
        const bool met = r.time <= t.maxTime && (t.maxPeak == 0.0 || r.peak <= t.maxPeak);
        std::printf("%-22s %-14s time %5.2f <= %.1f", kFrames[t.frame].label, kPathNames[int(t.path)], r.time,
                    t.maxTime);
        if (t.maxPeak > 0.0)
            std::printf(", peak %4.2f <= %.1f", r.peak, t.maxPeak);
        std::printf(": %s\n", met ? "met" : "not met");
    }
    return 0;
}
