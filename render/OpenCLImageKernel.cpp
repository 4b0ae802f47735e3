#include "render/OpenCLImageKernel.h"

#include <CL/opencl.hpp>

#include <array>
#include <exception>
#include <vector>

#include "lut/LutInterpolation.h"
#include "render/kernels/ImageKernelSource.h"

struct OpenCLImageKernel::Device {
    cl::Context context;
    cl::Program program;
    cl::Device device;
    cl::CommandQueue queue;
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
        *device = std::move(fresh);
        loaded = true;
        return SetUp::Ready;
    } catch (const std::exception&) {
        return SetUp::Unavailable;
    }
}

bool OpenCLImageKernel::apply(const LutParams& lut, int width, int height, Pixels pixels, const void* source,
                              std::size_t sourceRowBytes, void* destination, std::size_t destinationRowBytes)
{
    std::lock_guard<std::mutex> hold(mutex);
    if (!loaded)
        return false;
    try {
        const cl::ImageFormat format(CL_RGBA, pixels == Pixels::Bytes ? CL_UNORM_INT8 : CL_FLOAT);
        const std::size_t w = std::size_t(width), h = std::size_t(height);
        const std::size_t n = std::size_t(lut.dimSize);
        const std::size_t tableBytes = n * n * n * 4 * sizeof(float);
        cl_int err = CL_SUCCESS;
        cl_int step = CL_SUCCESS;
        auto track = [&](cl_int result) {
            if (err == CL_SUCCESS)
                err = result;
        };

        cl::Image2D input(device->context, CL_MEM_READ_ONLY | CL_MEM_COPY_HOST_PTR, format, w, h, sourceRowBytes,
                          const_cast<void*>(source), &step);
        track(step);
        cl::Image2D output(device->context, CL_MEM_WRITE_ONLY, format, w, h, 0, nullptr, &step);
        track(step);
        cl::Buffer table(device->context, CL_MEM_READ_ONLY, tableBytes, nullptr, &step);
        track(step);
        cl::Kernel kernel(device->program, "apply_lut", &step);
        track(step);
        if (err == CL_SUCCESS) {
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
            track(device->queue.enqueueNDRangeKernel(kernel, cl::NullRange, cl::NDRange(w, h),
                                                      cl::NullRange));
        if (err == CL_SUCCESS)
            track(device->queue.enqueueReadImage(output, CL_TRUE, {0, 0, 0}, {w, h, 1}, destinationRowBytes, 0,
                                                 destination));
        if (err != CL_SUCCESS)
            loaded = false;
        return err == CL_SUCCESS;
    } catch (const std::exception&) {
        loaded = false;
        return false;
    }
}
