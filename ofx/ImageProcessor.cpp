/*
 * Base behaviour of the pixel processors. process clips the render window to the destination
 * bounds, runs preProcess, then exactly one backend, then postProcess. The GPU paths are chosen by
 * the flags copied from the render arguments, in the order OpenCL, CUDA, Metal. Otherwise the
 * window is cut into horizontal bands of rows, one per multiThreadFunction call through the
 * MultiThread processor. Any backend a subclass does not override logs an error and throws an
 * unsupported status.
 */
#include "ofx/ImageProcessor.h"

#include <algorithm>

#include "ofx/Exceptions.h"
#include "support/Log.h"

namespace OFX {

namespace {

// Fewer pixels than this per band cost more in thread hand-off than they save.
constexpr long long kMinPixelsPerBand = 4096;

void unsupported(const char* what)
{
    Log::error(true, "%s is not implemented", what);
    // mainEntry catches this exception and hands its status to the host as the action's result.
    throw Exception::Suite(kOfxStatErrUnsupported, what);
}

} // namespace

ImageProcessor::ImageProcessor(ImageEffect& effect) : _effect(effect) {}

ImageProcessor::~ImageProcessor() = default;

void ImageProcessor::preProcess() {}
void ImageProcessor::postProcess() {}
void ImageProcessor::processImagesOpenCL() { unsupported("processImagesOpenCL"); }
void ImageProcessor::processImagesCUDA() { unsupported("processImagesCUDA"); }
void ImageProcessor::processImagesMetal() { unsupported("processImagesMetal"); }
void ImageProcessor::multiThreadProcessImages(OfxRectI) { unsupported("multiThreadProcessImages"); }

void ImageProcessor::setGPURenderArgs(const RenderArguments& args)
{
    _isEnabledOpenCLRender = args.isEnabledOpenCLRender;
    _isEnabledCudaRender = args.isEnabledCudaRender;
    _isEnabledMetalRender = args.isEnabledMetalRender;
    _pOpenCLCmdQ = args.pOpenCLCmdQ;
    _pCudaStream = args.pCudaStream;
    _pMetalCmdQ = args.pMetalCmdQ;
}

OfxRectI ImageProcessor::band(const OfxRectI& window, unsigned int index, unsigned int nBands)
{
    // In 64 bits: the offsets of a tall window overflow an int before the sum lands inside it.
    long long height = (long long)window.y2 - window.y1;
    // Band i spans floor(h*i/n) to floor(h*(i+1)/n) from y1: a window with y1 0, height 10 and 3
    // bands gives rows 0–3, 3–6 and 6–10, so the bands tile the window with no gap or overlap.
    int y1 = int(window.y1 + height * index / nBands);
    int y2 = int(window.y1 + height * (index + 1) / nBands);
    return OfxRectI{window.x1, y1, window.x2, y2};
}

void ImageProcessor::multiThreadFunction(unsigned int threadIndex, unsigned int threadMax)
{
    OfxRectI rows = band(_renderWindow, threadIndex, threadMax);
    // A band is empty when there are more bands than rows, and such calls do nothing.
    if (rows.y2 > rows.y1)
        multiThreadProcessImages(rows);
}

void ImageProcessor::process()
{
    // A window reaching past the destination would make the CPU path write
    // outside the image: only the part inside it is processed.
    if (_dstImg) {
        const OfxRectI& b = _dstImg->getBounds();
        _renderWindow.x1 = std::max(_renderWindow.x1, b.x1);
        _renderWindow.y1 = std::max(_renderWindow.y1, b.y1);
        _renderWindow.x2 = std::min(_renderWindow.x2, b.x2);
        _renderWindow.y2 = std::min(_renderWindow.y2, b.y2);
    }
    // This also covers a window wholly outside the destination, which clipping turns empty;
    // neither preProcess nor postProcess then runs.
    if (_renderWindow.x2 <= _renderWindow.x1 || _renderWindow.y2 <= _renderWindow.y1)
        return;

    preProcess();
    if (_isEnabledOpenCLRender) {
        processImagesOpenCL();
    } else if (_isEnabledCudaRender) {
        processImagesCUDA();
    } else if (_isEnabledMetalRender) {
        processImagesMetal();
    } else {
        long long width = (long long)_renderWindow.x2 - _renderWindow.x1;
        long long height = (long long)_renderWindow.y2 - _renderWindow.y1;
        // At least 4096 pixels per band: a 100×100 window gives 10000/4096 = 2 bands even with
        // many CPUs, and a 10×10 window gives 0, raised to 1.
        long long byPixels = std::max(1LL, width * height / kMinPixelsPerBand);
        // Capping by height gives every band at least one row.
        long long nBands = std::min({(long long)MultiThread::getNumCPUs(), height, byPixels});
        // The outer max keeps at least one band even when the CPU count reads as 0.
        multiThread(unsigned(std::max(1LL, nBands)));
    }
    postProcess();
}

} // namespace OFX
