#include "render/OpenCLImageKernel.h"

#include <CL/opencl.hpp>

#include <algorithm>
#include <array>
#include <exception>
#include <vector>

#include "lut/LutInterpolation.h"
#include "render/kernels/ImageKernelSource.h"

namespace {

// What the device takes, read once at set-up.
struct Limits {
    std::size_t maxWidth = 0;
    std::size_t maxHeight = 0;
    cl_ulong maxAllocation = 0;
    bool bytes = false;   // RGBA 8-bit normalised images, read and written
    bool floats = false;  // RGBA float images, read and written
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
    limits.bytes = supports(context, CL_UNORM_INT8);
    limits.floats = supports(context, CL_FLOAT);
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
    Limits limits;

    bool takes(std::size_t width, std::size_t height, Pixels pixels, std::size_t tableBytes) const
    {
        const std::size_t pixelBytes = pixels == Pixels::Bytes ? 4 : 16;
        return (pixels == Pixels::Bytes ? limits.bytes : limits.floats) && width <= limits.maxWidth &&
               height <= limits.maxHeight && width * height * pixelBytes <= limits.maxAllocation &&
               tableBytes <= limits.maxAllocation;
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
        fresh.limits = limitsOf(fresh.device, fresh.context);
        *device = std::move(fresh);
        loaded = true;
        return SetUp::Ready;
    } catch (const std::exception&) {
        return SetUp::Unavailable;
    }
}

bool OpenCLImageKernel::apply(const LutParams& lut, int width, int height, Pixels pixels, const HostPixels& source,
                              const HostPixels& destination)
{
    std::lock_guard<std::mutex> hold(mutex);
    if (!loaded)
        return false;
    const std::size_t w = std::size_t(width), h = std::size_t(height);
    const std::size_t n = std::size_t(lut.dimSize);
    const std::size_t tableBytes = n * n * n * 4 * sizeof(float);
    if (!device->takes(w, h, pixels, tableBytes))
        return false;
    try {
        const cl::ImageFormat format(CL_RGBA, pixels == Pixels::Bytes ? CL_UNORM_INT8 : CL_FLOAT);
        const std::array<std::size_t, 3> origin{0, 0, 0}, region{w, h, 1};
        cl_int err = CL_SUCCESS;
        cl_int step = CL_SUCCESS;
        auto track = [&](cl_int result) {
            if (err == CL_SUCCESS)
                err = result;
        };

        // An image made from host memory may read rowBytes × height bytes from it: the source is
        // taken as it is only when all of them are the image's; otherwise just the run's pixels
        // are written to the device.
        const bool sourceAsItIs = source.rowBytes * h <= source.bytes;
        cl::Image2D input = sourceAsItIs
                                ? cl::Image2D(device->context, CL_MEM_READ_ONLY | CL_MEM_COPY_HOST_PTR, format, w, h,
                                              source.rowBytes, source.first, &step)
                                : cl::Image2D(device->context, CL_MEM_READ_ONLY, format, w, h, 0, nullptr, &step);
        track(step);
        cl::Image2D output(device->context, CL_MEM_WRITE_ONLY, format, w, h, 0, nullptr, &step);
        track(step);
        cl::Buffer table(device->context, CL_MEM_READ_ONLY, tableBytes, nullptr, &step);
        track(step);
        cl::Kernel kernel(device->program, "apply_lut", &step);
        track(step);
        if (err == CL_SUCCESS) {
            if (!sourceAsItIs)
                track(device->queue.enqueueWriteImage(input, CL_TRUE, origin, region, source.rowBytes, 0,
                                                      source.first));
            track(device->queue.enqueueWriteBuffer(table, CL_TRUE, 0, tableBytes, lut.table));
            track(kernel.setArg(0, cl_int(width)));
            track(kernel.setArg(1, cl_int(height)));
            track(kernel.setArg(2, cl_float(lut.inputRange0)));
            track(kernel.setArg(3, cl_float(lutInputScale(lut.inputRange0, lut.inputRange1))));
            track(kernel.setArg(4, cl_int(lut.dimSize)));
            track(kernel.setArg(5, cl_float(lut.blend)));
            track(kernel.setArg(6, table));
            track(kernel.setArg(7, input));
            track(kernel.setArg(8, output));
        }
        if (err == CL_SUCCESS)
            track(device->queue.enqueueNDRangeKernel(kernel, cl::NullRange, cl::NDRange(w, h), cl::NullRange));
        if (err == CL_SUCCESS)
            track(device->queue.enqueueReadImage(output, CL_TRUE, origin, region, destination.rowBytes, 0,
                                                 destination.first));
        if (err != CL_SUCCESS && !requestRefused(err))
            loaded = false;
        return err == CL_SUCCESS;
    } catch (const std::exception&) {
        loaded = false;
        return false;
    }
}
