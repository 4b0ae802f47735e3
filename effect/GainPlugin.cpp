#include "effect/GainPlugin.h"

#include <cstring>
#include <memory>

#include "effect/ParamNames.h"
#include "ofx/Exceptions.h"
#include "ofx/ImageProcessor.h"
#include "ofx/api/OfxCore.h"

namespace {

// Copies source pixels of the same format, band by band; pixels the source
// lacks become zeros.
class SourceCopy : public OFX::ImageProcessor {
public:
    SourceCopy(OFX::ImageEffect& effect, OFX::Image* source) : OFX::ImageProcessor(effect), _source(source) {}

    void multiThreadProcessImages(OfxRectI band) override
    {
        const int pixelBytes = _dstImg->getPixelBytes();
        for (int y = band.y1; y < band.y2; ++y) {
            if (_effect.abort())
                return;
            for (int x = band.x1; x < band.x2; ++x) {
                void* to = _dstImg->getPixelAddress(x, y);
                const void* from = _source ? _source->getPixelAddress(x, y) : nullptr;
                if (!to)
                    continue;
                if (from)
                    std::memcpy(to, from, size_t(pixelBytes));
                else
                    std::memset(to, 0, size_t(pixelBytes));
            }
        }
    }

private:
    OFX::Image* _source;
};

bool supportedOutput(OFX::BitDepthEnum depth, OFX::PixelComponentEnum components)
{
    bool depthOk = depth == OFX::eBitDepthFloat || depth == OFX::eBitDepthUShort || depth == OFX::eBitDepthUByte;
    bool componentsOk = components == OFX::ePixelComponentRGBA || components == OFX::ePixelComponentRGB;
    return depthOk && componentsOk;
}

} // namespace

GainPlugin::GainPlugin(OfxImageEffectHandle handle) : OFX::ImageEffect(handle)
{
    dstClip = fetchClip(kClipOutput);
    srcClip = fetchClip(kClipSource);
}

void GainPlugin::render(const OFX::RenderArguments& args)
{
    if (!supportedOutput(dstClip->getPixelDepth(), dstClip->getPixelComponents()))
        throw OFX::Exception::Suite(kOfxStatErrUnsupported, "output format");

    std::unique_ptr<OFX::Image> dst(dstClip->fetchImage(args.time));
    if (!dst)
        throw OFX::Exception::Suite(kOfxStatFailed, "no output image");
    std::unique_ptr<OFX::Image> src(srcClip->fetchImage(args.time));
    if (src && (src->getPixelDepth() != dst->getPixelDepth() || src->getPixelComponents() != dst->getPixelComponents()))
        throw OFX::Exception::Suite(kOfxStatErrImageFormat, "source and output formats differ");

    SourceCopy copy(*this, src.get());
    copy.setDstImg(dst.get());
    copy.setRenderWindow(args.renderWindow);
    copy.process();
}
