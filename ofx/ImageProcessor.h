#pragma once

#include "ofx/ActionArguments.h"
#include "ofx/Image.h"
#include "ofx/MultiThread.h"
#include "ofx/api/OfxCore.h"

namespace OFX {

class ImageEffect;

// Base of the pixel processors of a render. process() runs exactly one path:
// the host's OpenCL queue, CUDA or Metal when the render arguments enable it,
// else the CPU path, multiThreadProcessImages once per band of rows.
class ImageProcessor : public MultiThread::Processor {
public:
    explicit ImageProcessor(ImageEffect& effect);
    ~ImageProcessor() override;

    void multiThreadFunction(unsigned int threadIndex, unsigned int threadMax) override;
    virtual void preProcess();
    // The defaults fail the render as unsupported; a processor overrides what it can do.
    virtual void processImagesOpenCL();
    virtual void processImagesCUDA();
    virtual void processImagesMetal();
    virtual void multiThreadProcessImages(OfxRectI window);
    virtual void postProcess();
    virtual void process();

    void setDstImg(Image* image) { _dstImg = image; }
    void setRenderWindow(const OfxRectI& window) { _renderWindow = window; }
    // Takes the GPU enable flags and queues of one render.
    void setGPURenderArgs(const RenderArguments& args);

    // The bands of rows a window splits into for nBands calls; band i of n.
    static OfxRectI band(const OfxRectI& window, unsigned int index, unsigned int nBands);

protected:
    ImageEffect& _effect;
    Image* _dstImg = nullptr;
    OfxRectI _renderWindow{0, 0, 0, 0};
    bool _isEnabledOpenCLRender = false;
    bool _isEnabledCudaRender = false;
    bool _isEnabledMetalRender = false;
    void* _pOpenCLCmdQ = nullptr;
    void* _pCudaStream = nullptr;
    void* _pMetalCmdQ = nullptr;
};

} // namespace OFX
