#include "render/CpuLutBand.h"

#include <vector>

#include "lut/LutInterpolation.h"
#include "render/PixelRows.h"

void blendWithSource(float* out, const float* source, int count, float blend)
{
    const float keep = 1.0f - blend;
    for (int i = 0; i < count * 4; ++i)
        out[i] = out[i] * blend + source[i] * keep;
}

void applyLutToBand(const ImagePixels& source, const ImagePixels& destination, const OfxRectI& band,
                    const LutParams& lut)
{
    const OfxRectI r = intersect(band, destination.bounds);
    if (isEmpty(r))
        return;
    const int width = r.x2 - r.x1;
    const bool normalize = lut.inputRange0 != 0.0f || lut.inputRange1 != 1.0f;
    std::vector<float> in(std::size_t(width) * 4), out(std::size_t(width) * 4);
    for (int y = r.y1; y < r.y2; ++y) {
        readRowRGBA(source, y, r.x1, r.x2, in.data());
        applyLutCPU(in.data(), out.data(), lut.table, lut.inputRange0, lut.inputRange1, normalize,
                    static_cast<unsigned char>(lut.dimSize), width, 4);
        blendWithSource(out.data(), in.data(), width, lut.blend);
        writeRowRGBA(out.data(), destination, y, r.x1, r.x2);
    }
}
