// The GPU operations of ImageRender: each runs its back-end once on the whole
// source image, held in the host's device memory.
#include "render/ImageRender.h"

#include "lut/LutInterpolation.h"
#include "ofx/Exceptions.h"
#include "render/CudaBackend.h"
#include "render/MetalBackend.h"
#include "render/OpenCLBackend.h"

namespace {

// The frame as the kernels take it: both images as packed rows of float
// pixels of one layout, the source's bounds giving the size.
struct GpuFrame
{
    int width;
    int height;
    const float* input;
    float* output;
};

bool sameBounds(const OfxRectI& a, const OfxRectI& b)
{
    return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}

// Images of another depth, layout or size would make a kernel read or write
// past an image's end: such a render is refused as an unsupported format.
GpuFrame gpuFrameOf(OFX::Image* source, int srcComponents, OFX::Image* destination, int dstComponents)
{
    if (source == nullptr || destination == nullptr || source->getPixelDepth() != OFX::eBitDepthFloat ||
        destination->getPixelDepth() != OFX::eBitDepthFloat || srcComponents != dstComponents ||
        !sameBounds(source->getBounds(), destination->getBounds())) {
        throw OFX::Exception::Suite(kOfxStatErrUnsupported, "GPU render of images of different layouts");
    }
    const OfxRectI& bounds = source->getBounds();
    return GpuFrame{bounds.x2 - bounds.x1, bounds.y2 - bounds.y1,
                    static_cast<const float*>(source->getPixelData()),
                    static_cast<float*>(destination->getPixelData())};
}

} // namespace

void ImageRender::processImagesOpenCL()
{
    const GpuFrame frame = gpuFrameOf(srcImg, srcComponents, _dstImg, dstComponents);
    RunOpenCLKernel(_pOpenCLCmdQ, frame.width, frame.height, frame.input, frame.output, lutData,
                    lutData != nullptr ? lutDim : 0, blend, inputRange0, lutInputScale(inputRange0, inputRange1),
                    dstComponents, statusParam);
}

void ImageRender::processImagesCUDA()
{
    const GpuFrame frame = gpuFrameOf(srcImg, srcComponents, _dstImg, dstComponents);
    char status[kCudaStatusSize] = {};
    RunCudaKernel(lutData, frame.width, frame.height, frame.input, frame.output, lutData != nullptr ? lutDim : 0,
                  blend, inputRange0, lutInputScale(inputRange0, inputRange1), dstComponents, status);
    publish(status);
}

void ImageRender::processImagesMetal()
{
    const GpuFrame frame = gpuFrameOf(srcImg, srcComponents, _dstImg, dstComponents);
    RunMetalKernel(frame.width, frame.height, frame.input, frame.output, lutData, lutData != nullptr ? lutDim : 0,
                   blend, inputRange0, lutInputScale(inputRange0, inputRange1), dstComponents);
    publish("METAL");
}
