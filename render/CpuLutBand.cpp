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

void mapIntoLut(const float* in, float* mapped, int count, float inputRange0, float inputRange1)
{
    const float scale = lutInputScale(inputRange0, inputRange1);
    for (int i = 0; i < count * 4; i += 4)
        for (int k = 0; k < 3; ++k) {
            const float v = (in[i + k] - inputRange0) * scale;
            mapped[i + k] = v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
        }
}

void applyLutToBand(const ImagePixels& source, const ImagePixels& destination, const OfxRectI& band,
                    const LutParams& lut)
{
    const OfxRectI r = intersect(band, destination.bounds);
    if (isEmpty(r))
        return;
    const int width = r.x2 - r.x1;
    std::vector<float> in(std::size_t(width) * 4), mapped(in.size()), out(in.size());
    for (int y = r.y1; y < r.y2; ++y) {
        readRowRGBA(source, y, r.x1, r.x2, in.data());
        mapIntoLut(in.data(), mapped.data(), width, lut.inputRange0, lut.inputRange1);
        applyLutCPU(mapped.data(), out.data(), lut.table, 0.0f, 1.0f, false,
                    static_cast<unsigned char>(lut.dimSize), width, 4);
        blendWithSource(out.data(), in.data(), width, lut.blend);
        writeRowRGBA(out.data(), destination, y, r.x1, r.x2);
    }
}
