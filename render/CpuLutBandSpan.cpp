// The CPU fall-back's per-pixel work over whole vectors, dispatched at run time like the lookups.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "render/CpuLutBandSpan.cpp"
#include "hwy/foreach_target.h"  // IWYU pragma: keep

#include <cstdint>

#include "hwy/highway.h"
#include "lut/LutInterpolation.h"
#include "lut/LutSimd-inl.h"
#include "lut/LutSimdPixels-inl.h"
#include "render/CpuLutBandSpan.h"

HWY_BEFORE_NAMESPACE();
namespace huemill {
namespace HWY_NAMESPACE {

// The LUT's input range onto [0, 1], then clamped to it (a NaN becomes 0), as the OpenCL image
// kernel takes its inputs.
HWY_INLINE VF intoLut(VF v, VF low, VF scale)
{
    const DF df;
    const VF mapped = hn::Mul(hn::Sub(v, low), scale);
    return hn::IfThenElseZero(hn::Gt(mapped, hn::Zero(df)),
                              hn::IfThenElse(hn::Lt(mapped, hn::Set(df, 1.0f)), mapped, hn::Set(df, 1.0f)));
}

template <typename T, int kComponents>
void spanOf(const void* inBytes, void* outBytes, int count, const LutParams& lut)
{
    const DF df;
    const LutGrid grid = makeGrid(lut.table, lut.dimSize);
    const VF low = hn::Set(df, lut.inputRange0);
    const VF scale = hn::Set(df, lutInputScale(lut.inputRange0, lut.inputRange1));
    const VF blend = hn::Set(df, lut.blend), keep = hn::Set(df, 1.0f - lut.blend);
    const VF opaque = hn::Set(df, 1.0f);
    auto mix = [&](VF looked, VF source) { return hn::Add(hn::Mul(looked, blend), hn::Mul(source, keep)); };
    constexpr Lanes kLanes = kCanBlock && kComponents == 4 && sizeof(T) == 4 ? Lanes::Blocked : Lanes::InOrder;
    auto pixels = [&](const T* in, T* out) HUEMILL_INLINE_LAMBDA {
        VF R, G, B, A;
        loadPixels<T, kComponents, kLanes>(in, R, G, B, A);
        const Rgb c = lookupTetrahedral<Inputs::WithinOne>(grid, intoLut(R, low, scale), intoLut(G, low, scale),
                                                           intoLut(B, low, scale));
        storePixels<T, kComponents, kLanes, Rounding::AddHalf>(mix(c.r, R), mix(c.g, G), mix(c.b, B),
                                                               mix(opaque, A), out);
    };
    forEachVector(static_cast<const T*>(inBytes), static_cast<T*>(outBytes), std::size_t(count), kComponents,
                  kComponents, pixels);
}

void LutSpan(const void* in, void* out, int count, int components, int bytesPerComponent, const LutParams& lut)
{
    if (count <= 0)
        return;
    const bool four = components == 4;
    switch (bytesPerComponent) {
    case 1: return four ? spanOf<uint8_t, 4>(in, out, count, lut) : spanOf<uint8_t, 3>(in, out, count, lut);
    case 2: return four ? spanOf<uint16_t, 4>(in, out, count, lut) : spanOf<uint16_t, 3>(in, out, count, lut);
    default: return four ? spanOf<float, 4>(in, out, count, lut) : spanOf<float, 3>(in, out, count, lut);
    }
}

}  // namespace HWY_NAMESPACE
}  // namespace huemill
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace huemill {
HWY_EXPORT(LutSpan);
}  // namespace huemill

void applyLutToSpan(const void* in, void* out, int count, int components, int bytesPerComponent,
                    const LutParams& lut)
{
    HWY_DYNAMIC_DISPATCH(huemill::LutSpan)(in, out, count, components, bytesPerComponent, lut);
}
#endif  // HWY_ONCE
