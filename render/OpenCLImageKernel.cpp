#include "render/OpenCLImageKernel.h"

#include <CL/opencl.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <exception>
#include <vector>

#include "lut/LutInterpolation.h"
#include "render/kernels/ImageKernelSource.h"

namespace {

// Tables uploaded by the process, so that no two uploads look alike to a TableCheck.
std::atomic<std::uint64_t> tableUploads{0};

cl_channel_type channelType(OpenCLImageKernel::Pixels pixels)
{
    switch (pixels) {
    case OpenCLImageKernel::Pixels::Bytes: return CL_UNORM_INT8;
    case OpenCLImageKernel::Pixels::Shorts: return CL_UNORM_INT16;
    default: return CL_FLOAT;
    }
}

std::size_t pixelBytesOf(OpenCLImageKernel::Pixels pixels)
{
    switch (pixels) {
    case OpenCLImageKernel::Pixels::Bytes: return 4;
    case OpenCLImageKernel::Pixels::Shorts: return 8;
    default: return 16;
    }
}

// What the device takes, read once at set-up.
struct Limits {
    std::size_t maxWidth = 0;
    std::size_t maxHeight = 0;
    cl_ulong maxAllocation = 0;
    bool formats[3] = {false, false, false};  // RGBA images of each Pixels type, read and written
    bool hostMemory = false;  // a CPU device: images and buffers can live in host memory as they are
};

bool supports(const cl::Context& context, cl_channel_type type)
{
    for (const cl_mem_flags flags : {cl_mem_flags(CL_MEM_READ_ONLY), cl_mem_flags(CL_MEM_WRITE_ONLY)}) {
        std::vector<cl::ImageFormat> formats;
        if (context.getSupportedImageFormats(flags, CL_MEM_OBJECT_IMAGE2D, &formats) != CL_SUCCESS)
            return false;
        if (std::none_of(formats.begin(), formats.end(), [&](const cl::ImageFormat& f) {
                return f.image_channel_order == CL_RGBA && f.image_channel_data_type == type;
            }))
            return false;
    }
    return true;
}

Limits limitsOf(const cl::Device& device, const cl::Context& context)
{
    Limits limits;
    if (device.getInfo<CL_DEVICE_IMAGE_SUPPORT>() != CL_TRUE)
        return limits;
    limits.maxWidth = device.getInfo<CL_DEVICE_IMAGE2D_MAX_WIDTH>();
    limits.maxHeight = device.getInfo<CL_DEVICE_IMAGE2D_MAX_HEIGHT>();
    limits.maxAllocation = device.getInfo<CL_DEVICE_MAX_MEM_ALLOC_SIZE>();
    for (const auto pixels : {OpenCLImageKernel::Pixels::Bytes, OpenCLImageKernel::Pixels::Shorts,
                              OpenCLImageKernel::Pixels::Floats})
        limits.formats[int(pixels)] = supports(context, channelType(pixels));
    limits.hostMemory = (device.getInfo<CL_DEVICE_TYPE>() & CL_DEVICE_TYPE_CPU) != 0;
    return limits;
}

// Errors that say the request was refused, not that the device or its set-up went wrong: asking
// again gives the same answer, and setting up again would not change it.
bool requestRefused(cl_int error)
{
    switch (error) {
    case CL_INVALID_VALUE:
    case CL_INVALID_BUFFER_SIZE:
    case CL_INVALID_HOST_PTR:
    case CL_INVALID_IMAGE_SIZE:
    case CL_INVALID_IMAGE_FORMAT_DESCRIPTOR:
    case CL_IMAGE_FORMAT_NOT_SUPPORTED:
    case CL_INVALID_WORK_GROUP_SIZE:
    case CL_INVALID_WORK_ITEM_SIZE:
    case CL_INVALID_GLOBAL_WORK_SIZE:
        return true;
    default:
        return false;
    }
}

}  // namespace

struct OpenCLImageKernel::Device {
    cl::Context context;
    cl::Program program;
    cl::Device device;
    cl::CommandQueue queue;
    cl::Kernel kernel;  // "apply_lut"; its arguments are set for each run
    Limits limits;
    // The table on the device, what it holds (on a CPU device, its memory) and which upload it is
    // (0 while the device holds none).
    cl::Buffer table;
    std::vector<float> tableEntries;
    std::uint64_t tableUpload = 0;

    bool takes(std::size_t width, std::size_t height, Pixels pixels, std::size_t tableBytes) const
    {
        return limits.formats[int(pixels)] && width <= limits.maxWidth && height <= limits.maxHeight &&
               width * height * pixelBytesOf(pixels) <= limits.maxAllocation && tableBytes <= limits.maxAllocation;
    }

    // An image made over host memory may touch rowBytes × rows bytes of it: it is made there only
    // when all of them are the image's (and the device can allocate that much), on a device that
    // works in host memory, with the first pixel aligned for the pixel's type.
    bool worksInPlace(const HostPixels& pixels, std::size_t height, std::size_t pixelBytes) const
    {
        const std::size_t span = pixels.rowBytes * height;
        return limits.hostMemory && span <= pixels.bytes && span <= limits.maxAllocation &&
               reinterpret_cast<std::uintptr_t>(pixels.first) % pixelBytes == 0;
    }

    // Uploads the table unless the device holds these entries already. A table's address says
    // nothing: another table may live there by now, so the entries are compared.
    cl_int holdTable(const LutParams& lut, TableCheck& check)
    {
        if (tableUpload != 0 && check.upload == tableUpload)
            return CL_SUCCESS;
        const std::size_t n = std::size_t(lut.dimSize), count = n * n * n * 4;
        const bool held = tableUpload != 0 && tableEntries.size() == count &&
                          std::memcmp(tableEntries.data(), lut.table, count * sizeof(float)) == 0;
        if (!held) {
            table = cl::Buffer();
            tableUpload = 0;
            tableEntries.assign(lut.table, lut.table + count);
            cl_int err = CL_SUCCESS;
            table = cl::Buffer(context,
                               CL_MEM_READ_ONLY | (limits.hostMemory ? CL_MEM_USE_HOST_PTR : CL_MEM_COPY_HOST_PTR),
                               count * sizeof(float), tableEntries.data(), &err);
            if (err != CL_SUCCESS)
                return err;
            tableUpload = ++tableUploads;
        }
        check.upload = tableUpload;
        return CL_SUCCESS;
    }
};

OpenCLImageKernel::OpenCLImageKernel(std::string programSource)
    : programSource(std::move(programSource)), device(new Device)
{}

OpenCLImageKernel::~OpenCLImageKernel() { delete device; }

OpenCLImageKernel& OpenCLImageKernel::shared()
{
    // Kept past the end of main: the OpenCL runtime may be gone before static destructors run.
    static OpenCLImageKernel* instance = new OpenCLImageKernel(kImageKernelSource);
    return *instance;
}

OpenCLImageKernel::SetUp OpenCLImageKernel::setUp(std::string& buildError)
{
    std::lock_guard<std::mutex> hold(mutex);
    if (loaded)
        return SetUp::Ready;
    try {
        std::vector<cl::Platform> platforms;
        if (cl::Platform::get(&platforms) != CL_SUCCESS || platforms.empty())
            return SetUp::Unavailable;
        std::vector<cl::Device> devices;
        if (platforms[0].getDevices(CL_DEVICE_TYPE_GPU, &devices) != CL_SUCCESS || devices.empty()) {
            devices.clear();
            if (platforms[0].getDevices(CL_DEVICE_TYPE_CPU, &devices) != CL_SUCCESS || devices.empty())
                return SetUp::Unavailable;
        }
        Device fresh;
        fresh.device = devices[0];
        cl_int err = CL_SUCCESS;
        fresh.context = cl::Context(fresh.device, nullptr, nullptr, nullptr, &err);
        if (err != CL_SUCCESS)
            return SetUp::Unavailable;
        fresh.program = cl::Program(fresh.context, programSource, false, &err);
        if (err != CL_SUCCESS)
            return SetUp::Unavailable;
        err = fresh.program.build(std::vector<cl::Device>{fresh.device}, nullptr);
        if (err != CL_SUCCESS) {
            std::string log;
            fresh.program.getBuildInfo(fresh.device, CL_PROGRAM_BUILD_LOG, &log);
            buildError = std::to_string(err) + " Error building: " + log;
            return SetUp::BuildFailed;
        }
        fresh.queue = cl::CommandQueue(fresh.context, fresh.device, 0, &err);
        if (err != CL_SUCCESS)
            return SetUp::Unavailable;
        fresh.kernel = cl::Kernel(fresh.program, "apply_lut", &err);
        if (err != CL_SUCCESS)
            return SetUp::Unavailable;
        fresh.limits = limitsOf(fresh.device, fresh.context);
        *device = std::move(fresh);
        loaded = true;
        return SetUp::Ready;
    } catch (const std::exception&) {
        return SetUp::Unavailable;
    }
}

bool OpenCLImageKernel::apply(const LutParams& lut, TableCheck& check, int width, int height, Pixels pixels,
                              const HostPixels& source, const HostPixels& destination)
{
    std::lock_guard<std::mutex> hold(mutex);
    if (!loaded)
        return false;
    const std::size_t w = std::size_t(width), h = std::size_t(height);
    const std::size_t n = std::size_t(lut.dimSize);
    const std::size_t pixelBytes = pixelBytesOf(pixels);
    if (!device->takes(w, h, pixels, n * n * n * 4 * sizeof(float)))
        return false;
    try {
        const cl::ImageFormat format(CL_RGBA, channelType(pixels));
        const std::array<std::size_t, 3> origin{0, 0, 0}, region{w, h, 1};
        cl_int err = CL_SUCCESS;
        cl_int step = CL_SUCCESS;
        auto track = [&](cl_int result) {
            if (err == CL_SUCCESS)
                err = result;
        };

        // Each side is the frame's own memory where the device can work in it; otherwise a device
        // image that receives or gives back just the run's pixels.
        const bool sourceInPlace = device->worksInPlace(source, h, pixelBytes);
        const bool destinationInPlace = device->worksInPlace(destination, h, pixelBytes);
        cl::Image2D input = sourceInPlace ? cl::Image2D(device->context, CL_MEM_READ_ONLY | CL_MEM_USE_HOST_PTR, format,
                                                        w, h, source.rowBytes, source.first, &step)
                                          : cl::Image2D(device->context, CL_MEM_READ_ONLY, format, w, h, 0, nullptr,
                                                        &step);
        track(step);
        cl::Image2D output = destinationInPlace
                                 ? cl::Image2D(device->context, CL_MEM_WRITE_ONLY | CL_MEM_USE_HOST_PTR, format, w, h,
                                               destination.rowBytes, destination.first, &step)
                                 : cl::Image2D(device->context, CL_MEM_WRITE_ONLY, format, w, h, 0, nullptr, &step);
        track(step);
        if (err == CL_SUCCESS)
            track(device->holdTable(lut, check));
        if (err == CL_SUCCESS && !sourceInPlace)
            track(device->queue.enqueueWriteImage(input, CL_FALSE, origin, region, source.rowBytes, 0, source.first));
        if (err == CL_SUCCESS) {
            cl::Kernel& kernel = device->kernel;
            track(kernel.setArg(0, cl_int(width)));
            track(kernel.setArg(1, cl_int(height)));
            track(kernel.setArg(2, cl_float(lut.inputRange0)));
            track(kernel.setArg(3, cl_float(lutInputScale(lut.inputRange0, lut.inputRange1))));
            track(kernel.setArg(4, cl_int(lut.dimSize)));
            track(kernel.setArg(5, cl_float(lut.blend)));
            track(kernel.setArg(6, device->table));
            track(kernel.setArg(7, input));
            track(kernel.setArg(8, output));
        }
        if (err == CL_SUCCESS)
            track(device->queue.enqueueNDRangeKernel(
                device->kernel, cl::NullRange,
                cl::NDRange((w + kImageKernelPixelsPerItem - 1) / kImageKernelPixelsPerItem, h), cl::NullRange));
        if (err == CL_SUCCESS && destinationInPlace) {
            // Mapping is what makes the device's writes visible in the host's memory; the finish
            // below waits for it.
            std::size_t rowPitch = 0;
            void* mapped = device->queue.enqueueMapImage(output, CL_FALSE, CL_MAP_READ, origin, region, &rowPitch,
                                                         nullptr, nullptr, nullptr, &step);
            track(step);
            if (step == CL_SUCCESS)
                track(device->queue.enqueueUnmapMemObject(output, mapped));
        } else if (err == CL_SUCCESS) {
            track(device->queue.enqueueReadImage(output, CL_FALSE, origin, region, destination.rowBytes, 0,
                                                 destination.first));
        }
        // Nothing may still use the frames' memory once the caller has it back.
        const cl_int finished = device->queue.finish();
        track(finished);
        if (err != CL_SUCCESS && !requestRefused(err))
            loaded = false;
        return err == CL_SUCCESS;
    } catch (const std::exception&) {
        loaded = false;
        return false;
    }
}
