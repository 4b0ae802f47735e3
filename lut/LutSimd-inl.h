// Vector forms of the CPU lookups (lut/LutInterpolation.h), one pixel a lane, compiled once per
// instruction set by Highway's foreach_target. Every step repeats the scalar lookup's arithmetic
// in the same order and rounding, so results agree with it bit for bit (the sources that include
// this file are built with -ffp-contract=off: no step is fused unless written so).

// Per-target include guard: foreach_target includes this once per instruction set.
#if defined(HUEMILL_LUT_LUTSIMD_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef HUEMILL_LUT_LUTSIMD_INL_H_
#undef HUEMILL_LUT_LUTSIMD_INL_H_
#else
#define HUEMILL_LUT_LUTSIMD_INL_H_
#endif

#include <cstdint>

#include "hwy/highway.h"

// A per-vector lambda must be inlined into its loop: a call per vector costs more than it does.
#ifndef HUEMILL_INLINE_LAMBDA
#if defined(__GNUC__) || defined(__clang__)
#define HUEMILL_INLINE_LAMBDA __attribute__((always_inline))
#else
#define HUEMILL_INLINE_LAMBDA
#endif
#endif

HWY_BEFORE_NAMESPACE();
namespace huemill {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using DF = hn::ScalableTag<float>;
using DI = hn::RebindToSigned<DF>;
using DU = hn::RebindToUnsigned<DF>;
using VF = hn::Vec<DF>;
using VI = hn::Vec<DI>;
using MF = hn::Mask<DF>;

// What every lane needs of the table: its address and its edge length N.
struct LutGrid {
    const float* table;
    VF top;         // N - 1
    VI topIndex;    // N - 1
    VI strideR;     // floats from one node to the next along red, green and blue
    VI strideG;
    VI strideB;
};

HWY_INLINE LutGrid makeGrid(const float* table, int N)
{
    const DF df;
    const DI di;
    return LutGrid{table, hn::Set(df, float(N - 1)), hn::Set(di, N - 1), hn::Set(di, 4), hn::Set(di, 4 * N),
                   hn::Set(di, 4 * N * N)};
}

// The cell of one axis: `offset` of its first node (in floats), `step` to its second node (0 in
// the top cell) and the fraction within it.
struct AxisCell {
    VI offset;
    VI step;
    VF fraction;
};

// What the caller knows of the mapped inputs.
enum class Inputs {
    Any,        // any float: clamped for the cell, NaN taking the top cell
    WithinOne,  // already within [0, 1], no NaN: nothing to clamp or catch
};

// v·(N−1) − lo rounded once, as the scalar lookup gets it in double precision (where the
// product and, for v within [0, 1], the difference are exact). A fused multiply-add rounds once
// by itself. Without one, v splits into a high part of 12 significant bits and the rest; each
// times N − 1 (at most 8 bits) is exact, and so is the high product minus lo, so the one
// addition left rounds the exact value; infinities and NaN take the plain product, as the double
// computation does.
template <Inputs kInputs>
HWY_INLINE VF exactFraction(VF v, VF top, VF lo)
{
#if HWY_NATIVE_FMA
    return hn::MulAdd(v, top, hn::Neg(lo));
#else
    const DF df;
    const DU du;
    const VF high = hn::And(v, hn::BitCast(df, hn::Set(du, 0xFFFFF000u)));
    const VF low = hn::Sub(v, high);
    const VF split = hn::Add(hn::Sub(hn::Mul(high, top), lo), hn::Mul(low, top));
    if constexpr (kInputs == Inputs::WithinOne)
        return split;
    return hn::IfThenElse(hn::IsFinite(v), split, hn::Sub(hn::Mul(v, top), lo));
#endif
}

// The cell is taken from v clamped to [0, 1] (a NaN counts as 1), the fraction from v itself, so
// values below 0 extrapolate from the first cell.
template <Inputs kInputs>
HWY_INLINE AxisCell axisCell(VF v, const LutGrid& grid, VI stride)
{
    const DF df;
    const DI di;
    VF clamped = v;
    if constexpr (kInputs == Inputs::Any) {
        const VF zero = hn::Zero(df), one = hn::Set(df, 1.0f);
        const VF atLeastZero = hn::IfThenElse(hn::Lt(v, zero), zero, v);
        clamped = hn::IfThenElse(hn::Lt(atLeastZero, one), atLeastZero, one);
    }
    const VI lo = hn::ConvertTo(di, hn::Mul(clamped, grid.top));
    AxisCell cell;
    cell.offset = hn::Mul(lo, stride);
    cell.step = hn::IfThenElseZero(hn::Lt(lo, grid.topIndex), stride);
    cell.fraction = exactFraction<kInputs>(v, grid.top, hn::ConvertTo(df, lo));
    return cell;
}

struct Rgb {
    VF r;
    VF g;
    VF b;
};

HWY_INLINE Rgb node(const LutGrid& grid, VI offset)
{
    const DF df;
    return Rgb{hn::GatherIndex(df, grid.table, offset), hn::GatherIndex(df, grid.table + 1, offset),
               hn::GatherIndex(df, grid.table + 2, offset)};
}

// Tetrahedral lookup of mapped inputs, in two halves so that a caller can plan several vectors
// before fetching any node (the fetches are slow; planned vectors keep the processor busy while
// they wait). The first of the scalar lookup's six tests that holds chooses the path from the
// cell's first node to its last, one axis at a time: a first node P, then Q, then the last node.
// Each axis's difference is the path's step along that axis, so d(blue), d(green), d(red) and
// their sum come out exactly as in the scalar lookup. A NaN fraction fails every test and the
// lane takes the first node.
struct TetraPlan {
    VI base;  // the four nodes of the path
    VI p;
    VI q;
    VI last;
    VF fB;
    VF fG;
    VF fR;
    VI path;  // 1 to 6 as below, 0 when a fraction is NaN
};

// Lanes on either of two paths.
HWY_INLINE hn::Mask<DI> onPaths(VI path, int one, int other)
{
    const DI di;
    return hn::Or(hn::Eq(path, hn::Set(di, one)), hn::Eq(path, hn::Set(di, other)));
}

template <Inputs kInputs = Inputs::Any>
HWY_INLINE TetraPlan planTetrahedral(const LutGrid& grid, VF R, VF G, VF B)
{
    const DI di;
    const AxisCell b = axisCell<kInputs>(B, grid, grid.strideB);
    const AxisCell g = axisCell<kInputs>(G, grid, grid.strideG);
    const AxisCell r = axisCell<kInputs>(R, grid, grid.strideR);
    const VF fB = b.fraction, fG = g.fraction, fR = r.fraction;

    // The six tests in the scalar lookup's order; each path holds where its test does and no
    // earlier one. Paths: 1 blue-green-red, 2 blue-red-green, 3 red-blue-green,
    // 4 green-blue-red, 5 green-red-blue, 6 red-green-blue.
    const MF t1 = hn::And(hn::Ge(fB, fG), hn::Ge(fG, fR));
    const MF t2 = hn::And(hn::Ge(fB, fR), hn::Ge(fR, fG));
    const MF t3 = hn::And(hn::Ge(fR, fB), hn::Ge(fB, fG));
    const MF t4 = hn::And(hn::Ge(fG, fB), hn::Ge(fB, fR));
    const MF t5 = hn::And(hn::Ge(fG, fR), hn::Ge(fR, fB));
    const MF t6 = hn::And(hn::Ge(fR, fG), hn::Ge(fG, fB));
    auto when = [&](MF m, int path, VI otherwise) { return hn::IfThenElse(hn::RebindMask(di, m), hn::Set(di, path), otherwise); };
    const VI path = when(t1, 1, when(t2, 2, when(t3, 3, when(t4, 4, when(t5, 5, when(t6, 6, hn::Zero(di)))))));

    TetraPlan plan;
    plan.base = hn::Add(hn::Add(b.offset, g.offset), r.offset);
    const VI first = hn::IfThenElse(onPaths(path, 1, 2), b.step, hn::IfThenElse(onPaths(path, 4, 5), g.step, r.step));
    const VI second = hn::IfThenElse(onPaths(path, 3, 4), b.step, hn::IfThenElse(onPaths(path, 2, 5), r.step, g.step));
    plan.p = hn::Add(plan.base, first);
    plan.q = hn::Add(plan.p, second);
    plan.last = hn::Add(hn::Add(plan.base, b.step), hn::Add(g.step, r.step));
    plan.fB = fB;
    plan.fG = fG;
    plan.fR = fR;
    plan.path = path;
    return plan;
}

template <Inputs kInputs = Inputs::Any>
HWY_INLINE Rgb finishTetrahedral(const LutGrid& grid, const TetraPlan& plan)
{
    const DF df;
    const DI di;
    const VI path = plan.path;
    auto is = [&](int one, int other) { return hn::RebindMask(df, onPaths(path, one, other)); };
    // Where each axis stands on the path: first, second or last.
    const MF blueFirst = is(1, 2), blueSecond = is(3, 4);
    const MF greenFirst = is(4, 5), greenLast = is(2, 3);
    const MF redFirst = is(3, 6), redLast = is(1, 4);
    const MF none = hn::RebindMask(df, hn::Eq(path, hn::Zero(di)));

    const Rgb c000 = node(grid, plan.base), cP = node(grid, plan.p), cQ = node(grid, plan.q);
    const Rgb c111 = node(grid, plan.last);
    auto blend = [&](VF n000, VF nP, VF nQ, VF n111) {
        const VF d0 = hn::Sub(nP, n000), d1 = hn::Sub(nQ, nP), d2 = hn::Sub(n111, nQ);
        const VF dB = hn::IfThenElse(blueFirst, d0, hn::IfThenElse(blueSecond, d1, d2));
        const VF dG = hn::IfThenElse(greenFirst, d0, hn::IfThenElse(greenLast, d2, d1));
        const VF dR = hn::IfThenElse(redFirst, d0, hn::IfThenElse(redLast, d2, d1));
        const VF sum = hn::Add(hn::Add(hn::Add(n000, hn::Mul(dB, plan.fB)), hn::Mul(dG, plan.fG)), hn::Mul(dR, plan.fR));
        if constexpr (kInputs == Inputs::WithinOne)
            return sum;
        return hn::IfThenElse(none, n000, sum);
    };
    return Rgb{blend(c000.r, cP.r, cQ.r, c111.r), blend(c000.g, cP.g, cQ.g, c111.g),
               blend(c000.b, cP.b, cQ.b, c111.b)};
}

// Trilinear lookup of mapped inputs: eight weighted nodes summed in the scalar lookup's order.
HWY_INLINE Rgb lookupTrilinear(const LutGrid& grid, VF R, VF G, VF B)
{
    const DF df;
    const AxisCell b = axisCell<Inputs::Any>(B, grid, grid.strideB);
    const AxisCell g = axisCell<Inputs::Any>(G, grid, grid.strideG);
    const AxisCell r = axisCell<Inputs::Any>(R, grid, grid.strideR);
    const VF one = hn::Set(df, 1.0f);
    const VF fB = b.fraction, fG = g.fraction, fR = r.fraction;
    const VF wB = hn::Sub(one, fB), wG = hn::Sub(one, fG), wR = hn::Sub(one, fR);

    const VI base = hn::Add(hn::Add(b.offset, g.offset), r.offset);
    Rgb sum{hn::Zero(df), hn::Zero(df), hn::Zero(df)};
    bool firstTerm = true;
    auto add = [&](VI offset, VF weightB, VF weightG, VF weightR) {
        const Rgb c = node(grid, offset);
        auto term = [&](VF v) { return hn::Mul(hn::Mul(hn::Mul(v, weightB), weightG), weightR); };
        if (firstTerm) {
            sum = Rgb{term(c.r), term(c.g), term(c.b)};
            firstTerm = false;
        } else {
            sum = Rgb{hn::Add(sum.r, term(c.r)), hn::Add(sum.g, term(c.g)), hn::Add(sum.b, term(c.b))};
        }
    };
    const VI b1 = hn::Add(base, b.step);
    add(base, wB, wG, wR);
    add(hn::Add(base, r.step), wB, wG, fR);
    add(hn::Add(base, g.step), wB, fG, wR);
    add(hn::Add(hn::Add(base, g.step), r.step), wB, fG, fR);
    add(b1, fB, wG, wR);
    add(hn::Add(b1, r.step), fB, wG, fR);
    add(hn::Add(b1, g.step), fB, fG, wR);
    add(hn::Add(hn::Add(b1, g.step), r.step), fB, fG, fR);
    return sum;
}

}  // namespace HWY_NAMESPACE
}  // namespace huemill
HWY_AFTER_NAMESPACE();

#endif  // per-target include guard
