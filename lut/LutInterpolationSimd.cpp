// applyLutCPU and applyLutCPUTrilinear over whole vectors of pixels, dispatched at run time to the
// best instruction set the processor has among those compiled in.
#undef HWY_TARGET_INCLUDE
// foreach_target includes this same file again once for each instruction set compiled in.
// Everything between HWY_BEFORE_NAMESPACE and HWY_AFTER_NAMESPACE is therefore built once per
// target, and the HWY_ONCE part only once.
#define HWY_TARGET_INCLUDE "lut/LutInterpolationSimd.cpp"
#include "hwy/foreach_target.h"  // IWYU pragma: keep

#include <type_traits>

#include "hwy/highway.h"
#include "lut/LutInterpolation.h"
#include "lut/LutSimd-inl.h"
#include "lut/LutSimdPixels-inl.h"

// HWY_NAMESPACE names a different namespace for each target, so every per-target copy of these
// functions coexists in one binary.
HWY_BEFORE_NAMESPACE();
namespace huemill {
namespace HWY_NAMESPACE {

// Read, map the range, look up, write; alpha, when there is one, becomes opaque.
template <bool kTetrahedral, typename Src, typename Dst>
void applyLookup(const Src* src, Dst* dst, const float* table, float inputRange0, float inputRange1,
                 bool mapRange, unsigned char N, int count, unsigned char step)
{
    // An empty or negative count writes nothing. Without this check a negative count would wrap to
    // a huge size_t in forEachVector.
    if (count <= 0)
        return;
    const DF df;
    const LutGrid grid = makeGrid(table, N);
    // For a range [0, 2], d = 2 and the scale is 0.5, so an input of 1.5 maps to (1.5 − 0) · 0.5 =
    // 0.75. A range no wider than 0.01 uses d itself as the scale.
    const VF low = hn::Set(df, inputRange0), scale = hn::Set(df, lutInputScale(inputRange0, inputRange1));
    // Stored as alpha for four-component pixels; storePixels drops it for three.
    const VF opaque = hn::Set(df, 1.0f);
    auto run = [&](auto components) {
        constexpr int kComponents = decltype(components)::value;
        // Only float RGBA on both sides is read and written blocked. The store undoes the load's
        // transpose, so pixels still come out in order. Byte pixels and three-component pixels go
        // in order.
        constexpr Lanes kLanes = kCanBlock && kComponents == 4 && sizeof(Src) == 4 && sizeof(Dst) == 4
                                     ? Lanes::Blocked
                                     : Lanes::InOrder;
        // Read and map; then, for the tetrahedral lookup, plan its paths before any node is fetched.
        auto plan = [&](const Src* in) HUEMILL_INLINE_LAMBDA {
            VF R, G, B, A;
            loadPixels<Src, kComponents, kLanes>(in, R, G, B, A);
            // The low end is subtracted before the scale is multiplied, each step rounded
            // separately.
            if (mapRange) {
                R = hn::Mul(hn::Sub(R, low), scale);
                G = hn::Mul(hn::Sub(G, low), scale);
                B = hn::Mul(hn::Sub(B, low), scale);
            }
            // The tetrahedral plan holds the cells and the chosen path, with no node fetched yet.
            // The trilinear form carries only the mapped channels and fetches and sums everything
            // in finish.
            if constexpr (kTetrahedral)
                return planTetrahedral(grid, R, G, B);
            else
                return Rgb{R, G, B};
        };
        auto finish = [&](const auto& planned, const Src*, Dst* out) HUEMILL_INLINE_LAMBDA {
            Rgb c;
            if constexpr (kTetrahedral)
                c = finishTetrahedral(grid, planned);
            else
                c = lookupTrilinear(grid, planned.r, planned.g, planned.b);
            // Byte destinations round with the default WholeAndFraction rule.
            storePixels<Dst, kComponents, kLanes>(c.r, c.g, c.b, opaque, out);
        };
        // Full groups of four vectors are all planned before any is finished. A final partial
        // vector runs through zeroed staging buffers.
        forEachVector(src, dst, std::size_t(count), kComponents, plan, finish);
    };
    // Any step other than 4 is treated as three components.
    if (step == 4)
        run(std::integral_constant<int, 4>());
    else
        run(std::integral_constant<int, 3>());
}

// Highway's one-lane form is slower than the plain scalar lookups, which it would only repeat.
#if HWY_TARGET == HWY_SCALAR
#define HUEMILL_LOOKUP(vectorForm, scalarForm) scalarForm
#else
// On the one-lane target the scalar function with the same signature takes the call instead, so
// each wrapper below passes the same arguments either way.
#define HUEMILL_LOOKUP(vectorForm, scalarForm) vectorForm
#endif

void TetrahedralBytes(const unsigned char* src, unsigned char* dst, const float* table, float inputRange0,
                      float inputRange1, bool normalize, unsigned char N, int count, unsigned char step)
{
    HUEMILL_LOOKUP(applyLookup<true>, applyLutCPUScalar)
    (src, dst, table, inputRange0, inputRange1, normalize, N, count, step);
}

void TetrahedralFloats(const float* src, float* dst, const float* table, float inputRange0, float inputRange1,
                       bool normalize, unsigned char N, int count, unsigned char step)
{
    HUEMILL_LOOKUP(applyLookup<true>, applyLutCPUScalar)
    (src, dst, table, inputRange0, inputRange1, normalize, N, count, step);
}

void TrilinearFloats(const float* src, float* dst, const float* table, float inputRange0, float inputRange1,
                     bool useRange, unsigned char N, int count, unsigned char channels)
{
    HUEMILL_LOOKUP(applyLookup<false>, applyLutCPUTrilinearScalar)
    (src, dst, table, inputRange0, inputRange1, useRange, N, count, channels);
}

void TrilinearBytes(const unsigned char* src, float* dst, const float* table, float inputRange0,
                    float inputRange1, bool useRange, unsigned char N, int count, unsigned char channels)
{
    HUEMILL_LOOKUP(applyLookup<false>, applyLutCPUTrilinearScalar)
    (src, dst, table, inputRange0, inputRange1, useRange, N, count, channels);
}

#undef HUEMILL_LOOKUP

// The name of the target this copy was compiled for. Reached through dispatch, it reports which
// copy the lookups run on.
const char* TargetName() { return hwy::TargetName(HWY_TARGET); }

}  // namespace HWY_NAMESPACE
}  // namespace huemill
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace huemill {
// Each HWY_EXPORT builds a table holding one pointer per compiled target for HWY_DYNAMIC_DISPATCH
// to index.
HWY_EXPORT(TetrahedralBytes);
HWY_EXPORT(TetrahedralFloats);
HWY_EXPORT(TrilinearFloats);
HWY_EXPORT(TrilinearBytes);
HWY_EXPORT(TargetName);
}  // namespace huemill

void applyLutCPU(const unsigned char* src, unsigned char* dst, const float* table, float inputRange0,
                 float inputRange1, bool normalize, unsigned char N, int count, unsigned char step)
{
    // Dispatch picks the best compiled target the processor supports and calls that copy of
    // TetrahedralBytes.
    HWY_DYNAMIC_DISPATCH(huemill::TetrahedralBytes)(src, dst, table, inputRange0, inputRange1, normalize, N, count,
                                                     step);
}

void applyLutCPU(const float* src, float* dst, const float* table, float inputRange0, float inputRange1,
                 bool normalize, unsigned char N, int count, unsigned char step)
{
    HWY_DYNAMIC_DISPATCH(huemill::TetrahedralFloats)(src, dst, table, inputRange0, inputRange1, normalize, N, count,
                                                      step);
}

void applyLutCPUTrilinear(const float* src, float* dst, const float* table, float inputRange0,
                          float inputRange1, bool useRange, unsigned char N, int count, unsigned char channels)
{
    HWY_DYNAMIC_DISPATCH(huemill::TrilinearFloats)(src, dst, table, inputRange0, inputRange1, useRange, N, count,
                                                    channels);
}

void applyLutCPUTrilinear(const unsigned char* src, float* dst, const float* table, float inputRange0,
                          float inputRange1, bool useRange, unsigned char N, int count, unsigned char channels)
{
    HWY_DYNAMIC_DISPATCH(huemill::TrilinearBytes)(src, dst, table, inputRange0, inputRange1, useRange, N, count,
                                                   channels);
}

const char* lutSimdTarget()
{
    // Goes through the same dispatch as the lookups, so the name reported matches the copy they
    // use.
    return HWY_DYNAMIC_DISPATCH(huemill::TargetName)();
}

std::vector<std::int64_t> lutSimdTargets()
{
    // The targets both compiled into this binary and supported by this processor, as Highway's bit
    // values.
    return hwy::SupportedAndGeneratedTargets();
}
#endif  // HWY_ONCE
