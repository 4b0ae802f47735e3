// Interleaved pixels to and from float channels, one pixel a lane, for the vector lookups
// (lut/LutSimd-inl.h). Compiled once per instruction set by Highway's foreach_target.

// Per-target include guard.
#if defined(HUEMILL_LUT_LUTSIMDPIXELS_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef HUEMILL_LUT_LUTSIMDPIXELS_INL_H_
#undef HUEMILL_LUT_LUTSIMDPIXELS_INL_H_
#else
#define HUEMILL_LUT_LUTSIMDPIXELS_INL_H_
#endif

#include <cstddef>
#include <cstdint>

#include "hwy/cache_control.h"
#include "hwy/highway.h"
#include "lut/LutSimd-inl.h"

HWY_BEFORE_NAMESPACE();
namespace huemill {
namespace HWY_NAMESPACE {

// Most pixels one vector holds on this instruction set (for staging buffers).
constexpr std::size_t kMaxLanes = HWY_MAX_BYTES / sizeof(float);

// Which pixel each lane holds. In order: lane i holds pixel i. Blocked (float RGBA only, both
// ways): the four vectors' worth of pixels are transposed four by four within each 128-bit
// block, so lane k of block j holds pixel blocks·k + j. The lookups treat every lane alike, so a
// run read blocked and written blocked comes out in order, for a fraction of the shuffles of a
// full de-interleave.
enum class Lanes { InOrder, Blocked };

// Blocked needs at least four lanes.
#if HWY_TARGET == HWY_SCALAR
constexpr bool kCanBlock = false;
#else
constexpr bool kCanBlock = true;
#endif

// Integer components stand for [0, 1] by their largest value.
template <typename T>
constexpr float unitScale()
{
    return sizeof(T) == 1 ? 255.0f : 65535.0f;
}

#if HWY_TARGET != HWY_SCALAR
// Four float RGBA vectors (4·blocks pixels, in order) to channels, blocked.
HWY_INLINE void transposeIn(VF p0, VF p1, VF p2, VF p3, VF& r, VF& g, VF& b, VF& a)
{
    const DF df;
    const hn::Repartition<double, DF> dd;
    const auto rg01 = hn::BitCast(dd, hn::InterleaveLower(df, p0, p1));
    const auto rg23 = hn::BitCast(dd, hn::InterleaveLower(df, p2, p3));
    const auto ba01 = hn::BitCast(dd, hn::InterleaveUpper(df, p0, p1));
    const auto ba23 = hn::BitCast(dd, hn::InterleaveUpper(df, p2, p3));
    r = hn::BitCast(df, hn::InterleaveLower(dd, rg01, rg23));
    g = hn::BitCast(df, hn::InterleaveUpper(dd, rg01, rg23));
    b = hn::BitCast(df, hn::InterleaveLower(dd, ba01, ba23));
    a = hn::BitCast(df, hn::InterleaveUpper(dd, ba01, ba23));
}
#endif

// Loads Lanes(df) pixels of kComponents components (3 or 4) as float channels; integers are
// divided by their largest value. Three-component pixels read alpha 1.
template <typename T, int kComponents, Lanes kLanes>
HWY_INLINE void loadPixels(const T* HWY_RESTRICT in, VF& r, VF& g, VF& b, VF& a)
{
    const DF df;
    const std::size_t lanes = hn::Lanes(df);
#if HWY_TARGET != HWY_SCALAR
    if constexpr (kLanes == Lanes::Blocked) {
        static_assert(sizeof(T) == sizeof(float) && kComponents == 4, "blocked lanes are float RGBA");
        transposeIn(hn::LoadU(df, in), hn::LoadU(df, in + lanes), hn::LoadU(df, in + 2 * lanes),
                    hn::LoadU(df, in + 3 * lanes), r, g, b, a);
        return;
    }
    if constexpr (sizeof(T) == 1 && kComponents == 4) {
        // One 32-bit lane a pixel, red in its low byte.
        const DU du;
        const DI di;
        const hn::Repartition<uint8_t, DU> dBytes;
        const auto pixel = hn::BitCast(du, hn::LoadU(dBytes, in));
        const auto mask = hn::Set(du, 0xFFu);
        const VF scale = hn::Set(df, 255.0f);
        auto unit = [&](hn::Vec<DU> v) { return hn::Div(hn::ConvertTo(df, hn::BitCast(di, v)), scale); };
        r = unit(hn::And(pixel, mask));
        g = unit(hn::And(hn::ShiftRight<8>(pixel), mask));
        b = unit(hn::And(hn::ShiftRight<16>(pixel), mask));
        a = unit(hn::ShiftRight<24>(pixel));
        return;
    }
#endif
    (void)lanes;
    if constexpr (sizeof(T) == sizeof(float)) {
        if constexpr (kComponents == 4) {
            hn::LoadInterleaved4(df, in, r, g, b, a);
        } else {
            hn::LoadInterleaved3(df, in, r, g, b);
            a = hn::Set(df, 1.0f);
        }
    } else {
        const hn::Rebind<T, DF> dt;
        const DI di;
        const VF scale = hn::Set(df, unitScale<T>());
        auto unit = [&](hn::Vec<decltype(dt)> v) { return hn::Div(hn::ConvertTo(df, hn::PromoteTo(di, v)), scale); };
        hn::Vec<decltype(dt)> vr, vg, vb, va;
        if constexpr (kComponents == 4) {
            hn::LoadInterleaved4(dt, in, vr, vg, vb, va);
            a = unit(va);
        } else {
            hn::LoadInterleaved3(dt, in, vr, vg, vb);
            a = hn::Set(df, 1.0f);
        }
        r = unit(vr);
        g = unit(vg);
        b = unit(vb);
    }
}

// How a float on the 0..1 scale becomes an integer component; both give the nearest integer
// with halves going up, limited to the range, NaN and negatives giving 0, but they differ in
// their last rounding and each caller keeps its own.
enum class Rounding {
    WholeAndFraction,  // whole part, plus one when the rest is at least one half
    AddHalf,           // whole part of (value + 0.5)
};

template <typename T, Rounding kRounding>
HWY_INLINE VI toInteger(VF v)
{
    const DF df;
    const DI di;
    const VF top = hn::Set(df, unitScale<T>());
    const VF half = hn::Set(df, 0.5f);
    const VF scaled = hn::Mul(v, top);
    VF rounded;
    if constexpr (kRounding == Rounding::WholeAndFraction) {
        const VF whole = hn::Trunc(scaled);
        rounded = hn::Add(whole, hn::IfThenElseZero(hn::Ge(hn::Sub(scaled, whole), half), hn::Set(df, 1.0f)));
    } else {
        rounded = hn::Trunc(hn::Add(scaled, half));
    }
    const VF limited = hn::IfThenElse(hn::Ge(scaled, top), top, rounded);
    return hn::ConvertTo(di, hn::IfThenElseZero(hn::Gt(scaled, hn::Zero(df)), limited));
}

// Stores Lanes(df) pixels of kComponents components; alpha is dropped for three.
template <typename T, int kComponents, Lanes kLanes, Rounding kRounding = Rounding::WholeAndFraction>
HWY_INLINE void storePixels(VF r, VF g, VF b, VF a, T* HWY_RESTRICT out)
{
    const DF df;
    const std::size_t lanes = hn::Lanes(df);
#if HWY_TARGET != HWY_SCALAR
    if constexpr (kLanes == Lanes::Blocked) {
        static_assert(sizeof(T) == sizeof(float) && kComponents == 4, "blocked lanes are float RGBA");
        // The same transpose undoes itself.
        VF p0, p1, p2, p3;
        transposeIn(r, g, b, a, p0, p1, p2, p3);
        hn::StoreU(p0, df, out);
        hn::StoreU(p1, df, out + lanes);
        hn::StoreU(p2, df, out + 2 * lanes);
        hn::StoreU(p3, df, out + 3 * lanes);
        return;
    }
    if constexpr (sizeof(T) == 1 && kComponents == 4) {
        const DU du;
        const hn::Repartition<uint8_t, DU> dBytes;
        auto byte = [&](VF v) { return hn::BitCast(du, toInteger<T, kRounding>(v)); };
        const auto pixel = hn::Or(hn::Or(byte(r), hn::ShiftLeft<8>(byte(g))),
                                  hn::Or(hn::ShiftLeft<16>(byte(b)), hn::ShiftLeft<24>(byte(a))));
        hn::StoreU(hn::BitCast(dBytes, pixel), dBytes, out);
        return;
    }
#endif
    (void)lanes;
    if constexpr (sizeof(T) == sizeof(float)) {
        if constexpr (kComponents == 4)
            hn::StoreInterleaved4(r, g, b, a, df, out);
        else
            hn::StoreInterleaved3(r, g, b, df, out);
    } else {
        const hn::Rebind<T, DF> dt;
        auto narrow = [&](VF v) { return hn::DemoteTo(dt, toInteger<T, kRounding>(v)); };
        if constexpr (kComponents == 4)
            hn::StoreInterleaved4(narrow(r), narrow(g), narrow(b), narrow(a), dt, out);
        else
            hn::StoreInterleaved3(narrow(r), narrow(g), narrow(b), dt, out);
    }
}

// How far ahead of the pixels at hand the source is fetched: a vector's lookups take long
// enough that the processor's own prefetching falls behind on long runs.
constexpr std::size_t kPrefetchBytes = 4096;

// Runs over `count` pixels of `components` components (as many on both sides), one vector at a
// time, in two stages: `plan(in)` works out what a vector needs (the cells of its lookups) and
// `finish(planned, in, out)` fetches the nodes and writes the pixels. Vectors go in groups,
// every plan of a group before its first fetch, so that the processor has independent work
// while the fetches wait. The last partial vector goes through zeroed staging buffers so that
// nothing beyond the pixels is read or written.
template <typename In, typename Out, class Plan, class Finish>
HWY_INLINE void forEachVector(const In* in, Out* out, std::size_t count, std::size_t components, const Plan& plan,
                              const Finish& finish)
{
    constexpr std::size_t kGroup = 4;
    const DF df;
    const std::size_t lanes = hn::Lanes(df);
    using Planned = decltype(plan(in));
    std::size_t i = 0;
    for (; i + kGroup * lanes <= count; i += kGroup * lanes) {
        const In* groupIn = in + i * components;
        const char* ahead = reinterpret_cast<const char*>(groupIn) + kPrefetchBytes;
        for (std::size_t line = 0; line < kGroup * lanes * components * sizeof(In); line += 64)
            hwy::Prefetch(ahead + line);
        Planned planned[kGroup];
        for (std::size_t k = 0; k < kGroup; ++k)
            planned[k] = plan(groupIn + k * lanes * components);
        for (std::size_t k = 0; k < kGroup; ++k)
            finish(planned[k], groupIn + k * lanes * components, out + (i + k * lanes) * components);
    }
    for (; i + lanes <= count; i += lanes)
        finish(plan(in + i * components), in + i * components, out + i * components);
    if (i == count)
        return;
    const std::size_t rest = count - i;
    HWY_ALIGN In stagedIn[kMaxLanes * 4] = {};
    HWY_ALIGN Out stagedOut[kMaxLanes * 4] = {};
    for (std::size_t k = 0; k < rest * components; ++k)
        stagedIn[k] = in[i * components + k];
    finish(plan(stagedIn), stagedIn, stagedOut);
    for (std::size_t k = 0; k < rest * components; ++k)
        out[i * components + k] = stagedOut[k];
}

}  // namespace HWY_NAMESPACE
}  // namespace huemill
HWY_AFTER_NAMESPACE();

#endif  // per-target include guard
