#include "render/ImageRender.h"

#include <cstdio>
#include <vector>

#include "ofx/ImageEffect.h"
#include "render/BandCopy.h"
#include "render/CpuLutBand.h"
#include "render/OpenCLImageKernel.h"
#include "render/PixelRows.h"
#include "render/StatusText.h"
#include "support/Log.h"
#include "support/MessageBox.h"

namespace {

ImagePixels pixelsOf(OFX::Image* image, int components, int pixelBytes)
{
    ImagePixels view;
    view.data = image->getPixelData();
    view.rowBytes = image->getRowBytes();
    view.bounds = image->getBounds();
    view.components = components;
    view.bytesPerComponent = components > 0 ? pixelBytes / components : 0;
    return view;
}

const char* bypassStatus(int bytesPerComponent)
{
    switch (bytesPerComponent) {
    case 1: return "CPU bypass 8bit";
    case 2: return "CPU bypass 16bit";
    default: return "CPU bypass 32bit";
    }
}

// The kernel's pixels for one band, staged in packed RGBA rows: bytes when both sides are 8-bit,
// floats otherwise (mixed formats go through float; three components are padded).
template <typename Value>
bool runKernelStaged(const ImagePixels& source, const ImagePixels& destination, const OfxRectI& band,
                     const LutParams& lut, OpenCLImageKernel::TableCheck& check)
{
    constexpr auto pixels = sizeof(Value) == 1 ? OpenCLImageKernel::Pixels::Bytes : OpenCLImageKernel::Pixels::Floats;
    const int width = band.x2 - band.x1, height = band.y2 - band.y1;
    const std::size_t rowValues = std::size_t(width) * 4;
    std::vector<Value> in(rowValues * std::size_t(height)), out(in.size());
    for (int y = 0; y < height; ++y)
        readRowRGBA(source, band.y1 + y, band.x1, band.x2, &in[rowValues * std::size_t(y)]);
    const std::size_t rowBytes = rowValues * sizeof(Value), bytes = in.size() * sizeof(Value);
    if (!OpenCLImageKernel::shared().apply(lut, check, width, height, pixels, {in.data(), rowBytes, bytes},
                                           {out.data(), rowBytes, bytes}))
        return false;
    for (int y = 0; y < height; ++y)
        writeRowRGBA(&out[rowValues * std::size_t(y)], destination, band.y1 + y, band.x1, band.x2);
    return true;
}

// Both images hold the band as the kernel takes it (RGBA of one 8-bit, 16-bit or float format,
// the source covering the band, rows upwards in memory and a whole number of pixels apart, as
// OpenCL wants of an image's row pitch): the device reads and writes them where they are.
bool kernelTakesImagesAsTheyAre(const ImagePixels& source, const ImagePixels& destination, const OfxRectI& band)
{
    const bool kernelFormat = destination.components == 4 && source.sameFormatAs(destination);
    const OfxRectI covered = intersect(band, source.bounds);
    const bool coversBand = covered.x1 == band.x1 && covered.y1 == band.y1 && covered.x2 == band.x2 &&
                            covered.y2 == band.y2;
    const std::ptrdiff_t rowPixels = std::ptrdiff_t(band.x2 - band.x1) * destination.pixelBytes();
    const auto pitchFits = [&](std::ptrdiff_t rowBytes) {
        return rowBytes >= rowPixels && rowBytes % destination.pixelBytes() == 0;
    };
    return kernelFormat && coversBand && pitchFits(source.rowBytes) && pitchFits(destination.rowBytes);
}

OpenCLImageKernel::Pixels kernelPixelsOf(const ImagePixels& image)
{
    switch (image.bytesPerComponent) {
    case 1: return OpenCLImageKernel::Pixels::Bytes;
    case 2: return OpenCLImageKernel::Pixels::Shorts;
    default: return OpenCLImageKernel::Pixels::Floats;
    }
}

// The band's pixels of an image whose rows lie upwards in memory: its first pixel and the bytes
// from there to the end of the image's last pixel, past which the memory is not the image's.
OpenCLImageKernel::HostPixels bandOf(const ImagePixels& image, const OfxRectI& band)
{
    const unsigned char* end = image.pixel(image.bounds.x2 - 1, image.bounds.y2 - 1) + image.pixelBytes();
    unsigned char* first = image.pixel(band.x1, band.y1);
    return {first, std::size_t(image.rowBytes), std::size_t(end - first)};
}

}  // namespace

ImageRender::ImageRender(OFX::ImageEffect& effect) : OFX::ImageProcessor(effect) {}

void ImageRender::setLutData(const float* table, int N, float blendValue)
{
    lutData = table;
    lutDim = N;
    blend = blendValue;
}

void ImageRender::setInputRanges(float min, float max)
{
    inputRange0 = min;
    inputRange1 = max;
}

void ImageRender::setOFXParams(OFX::StringParam* status) { statusParam = status; }

void ImageRender::setSrcImg(OFX::Image* image, int components, int pixelBytes)
{
    srcImg = image;
    srcComponents = components;
    srcPixelBytes = pixelBytes;
}

void ImageRender::setDstImg(OFX::Image* image, int components, int pixelBytes)
{
    OFX::ImageProcessor::setDstImg(image);
    dstComponents = components;
    dstPixelBytes = pixelBytes;
}

LutParams ImageRender::lutParams() const
{
    return LutParams{lutData, lutDim, blend, inputRange0, inputRange1};
}

void ImageRender::publish(const std::string& text) const { publishStatus(statusParam, text); }

// The GPU operations are in ImageRenderGpu.cpp.

void ImageRender::multiThreadProcessImages(OfxRectI band)
{
    OFX::Log::print("ImageRender::multiThreadProcessImages start");
    if (_dstImg == nullptr)
        return;
    const ImagePixels destination = pixelsOf(_dstImg, dstComponents, dstPixelBytes);
    const ImagePixels source = srcImg ? pixelsOf(srcImg, srcComponents, srcPixelBytes) : ImagePixels();
    const ImagePixels* sourceOrNull = srcImg ? &source : nullptr;

    if (lutDim < 1 || lutData == nullptr || srcImg == nullptr) {
        copyWithoutLut(sourceOrNull, destination, band);
        return;
    }

    const OfxRectI region = intersect(band, destination.bounds);
    if (isEmpty(region))
        return;

    std::string buildError;
    switch (OpenCLImageKernel::shared().setUp(buildError)) {
    case OpenCLImageKernel::SetUp::BuildFailed:
        std::fputs((buildError + "\n").c_str(), stdout);
        std::fflush(stdout);
        showMessage("Error building 3DLUT shader", buildError);
        return;
    case OpenCLImageKernel::SetUp::Ready:
        if (applyOnOpenCL(source, destination, region)) {
            publish("OpenCL");
            return;
        }
        break;
    case OpenCLImageKernel::SetUp::Unavailable:
        break;
    }

    // The CPU lookup counts N in 8 bits; a larger LUT cannot be applied here.
    if (lutDim > kMaxCpuLutDimSize) {
        copyWithoutLut(&source, destination, band);
        return;
    }
    applyLutToBand(source, destination, region, lutParams());
    publish(source.bytesPerComponent == 1 ? "CPU 8bit" : "CPU 32bit");
}

void ImageRender::copyWithoutLut(const ImagePixels* source, const ImagePixels& destination, const OfxRectI& band)
{
    copyBand(source, destination, band, [this] { return _effect.abort(); });
    publish(bypassStatus(destination.bytesPerComponent));
}

bool ImageRender::applyOnOpenCL(const ImagePixels& source, const ImagePixels& destination, const OfxRectI& band)
{
    if (kernelTakesImagesAsTheyAre(source, destination, band))
        return OpenCLImageKernel::shared().apply(lutParams(), tableCheck, band.x2 - band.x1, band.y2 - band.y1,
                                                 kernelPixelsOf(destination), bandOf(source, band),
                                                 bandOf(destination, band));
    if (source.bytesPerComponent == 1 && destination.bytesPerComponent == 1)
        return runKernelStaged<uint8_t>(source, destination, band, lutParams(), tableCheck);
    return runKernelStaged<float>(source, destination, band, lutParams(), tableCheck);
}
