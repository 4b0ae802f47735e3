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
// kernel takes its inputs. For the range [0, 1] the mapping leaves every value as it is.
HWY_INLINE VF intoLut(VF v, bool mapRange, VF low, VF scale)
{
    const DF df;
    const VF mapped = mapRange ? hn::Mul(hn::Sub(v, low), scale) : v;
    return hn::IfThenElseZero(hn::Gt(mapped, hn::Zero(df)),
                              hn::IfThenElse(hn::Lt(mapped, hn::Set(df, 1.0f)), mapped, hn::Set(df, 1.0f)));
}

template <typename T>
void spanOf(const void* inBytes, void* outBytes, int count, const LutParams& lut)
{
    constexpr int kComponents = 4;
    const DF df;
    const LutGrid grid = makeGrid(lut.table, lut.dimSize);
    const float rangeScale = lutInputScale(lut.inputRange0, lut.inputRange1);
    const bool mapRange = !(lut.inputRange0 == 0.0f && rangeScale == 1.0f);
    const VF low = hn::Set(df, lut.inputRange0), scale = hn::Set(df, rangeScale);
    const VF blend = hn::Set(df, lut.blend), keep = hn::Set(df, 1.0f - lut.blend);
    const VF opaque = hn::Set(df, 1.0f);
    auto mix = [&](VF looked, VF source) { return hn::Add(hn::Mul(looked, blend), hn::Mul(source, keep)); };
    constexpr Lanes kLanes = kCanBlock && sizeof(T) == 4 ? Lanes::Blocked : Lanes::InOrder;
    auto plan = [&](const T* in) HUEMILL_INLINE_LAMBDA {
        VF R, G, B, A;
        loadPixels<T, kComponents, kLanes>(in, R, G, B, A);
        return planTetrahedral<Inputs::WithinOne>(grid, intoLut(R, mapRange, low, scale),
                                                  intoLut(G, mapRange, low, scale),
                                                  intoLut(B, mapRange, low, scale));
    };
    // The blend reads the source again: on float frames that is faster than carrying its pixels
    // through the plans of a group, and it gives the same values.
    auto finish = [&](const TetraPlan& planned, const T* in, T* out) HUEMILL_INLINE_LAMBDA {
        VF R, G, B, A;
        loadPixels<T, kComponents, kLanes>(in, R, G, B, A);
        const Rgb c = finishTetrahedral<Inputs::WithinOne>(grid, planned);
        storePixels<T, kComponents, kLanes, Rounding::AddHalf>(mix(c.r, R), mix(c.g, G), mix(c.b, B),
                                                               mix(opaque, A), out);
    };
    forEachVector(static_cast<const T*>(inBytes), static_cast<T*>(outBytes), std::size_t(count), kComponents, plan,
                  finish);
}

void LutSpan(const void* in, void* out, int count, bool bytes, const LutParams& lut)
{
    if (count <= 0)
        return;
    if (bytes)
        spanOf<uint8_t>(in, out, count, lut);
    else
        spanOf<float>(in, out, count, lut);
}

}  // namespace HWY_NAMESPACE
}  // namespace huemill
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace huemill {
HWY_EXPORT(LutSpan);
}  // namespace huemill

void applyLutToSpan(const void* in, void* out, int count, bool bytes, const LutParams& lut)
{
    HWY_DYNAMIC_DISPATCH(huemill::LutSpan)(in, out, count, bytes, lut);
}
#endif  // HWY_ONCE
