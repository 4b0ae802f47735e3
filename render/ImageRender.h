#pragma once
// Applies the current LUT to one frame. The effect builds one per render, fills it through the
// setters and calls process(); exactly one back-end runs: the host's OpenCL queue, CUDA or Metal
// when the host enabled it for this render, else the CPU path band by band on the host's threads.

#include <string>

#include "ofx/ImageProcessor.h"
#include "ofx/Params.h"
#include "render/ImagePixels.h"
#include "render/LutParams.h"
#include "render/OpenCLImageKernel.h"

class ImageRender : public OFX::ImageProcessor {
public:
    explicit ImageRender(OFX::ImageEffect& effect);

    // N below 1 copies the source. The table must stay valid until process() returns.
    void setLutData(const float* table, int N, float blend);
    void setInputRanges(float min, float max);
    // The "devicename" parameter that receives the back-end's status; may be null.
    void setOFXParams(OFX::StringParam* status);
    void setSrcImg(OFX::Image* image, int components, int pixelBytes);
    void setDstImg(OFX::Image* image, int components, int pixelBytes);

    void processImagesOpenCL() override;
    void processImagesCUDA() override;
    void processImagesMetal() override;
    void multiThreadProcessImages(OfxRectI band) override;

protected:
    LutParams lutParams() const;
    void publish(const std::string& text) const;

    OFX::Image* srcImg = nullptr;
    const float* lutData = nullptr;
    int lutDim = 0;
    float blend = 1.0f;
    float inputRange0 = 0.0f;
    float inputRange1 = 1.0f;
    int srcComponents = 0;
    int srcPixelBytes = 0;
    int dstComponents = 0;
    int dstPixelBytes = 0;
    OFX::StringParam* statusParam = nullptr;

private:
    // The OpenCL device's table as this render's bands know it.
    OpenCLImageKernel::TableCheck tableCheck;

    void copyWithoutLut(const ImagePixels* source, const ImagePixels& destination, const OfxRectI& band);
    // False when the OpenCL device could not run the kernel.
    bool applyOnOpenCL(const ImagePixels& source, const ImagePixels& destination, const OfxRectI& band);
};
