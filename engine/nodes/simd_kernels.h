// The vector kernels behind vector_math.h, written once for any lane count
// with the compiler's vector extensions and compiled twice: for SSE2 (four
// lanes) and, in a translation unit of its own, for AVX2 (eight lanes).
// Every lane runs the same sequence of IEEE operations (no fused
// multiply-add, no reassociation), so both builds give identical samples.
//
// Include this only from those translation units: everything here has
// internal linkage, and nothing from the standard library is used, so that
// no AVX2 copy of a shared inline function can reach the rest of the engine.
#pragma once

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

#include "engine/nodes/vector_math.h"

namespace tonalith::vmath {
namespace {

#define TONALITH_INLINE inline __attribute__((always_inline))

template <int W>
struct Lanes;

// Conversions between float and double lanes and the any-lane test use the
// instruction set's own operations, which the vector extensions do not
// spell well.
template <>
struct Lanes<4> {
  typedef float F __attribute__((vector_size(16)));
  typedef std::int32_t I __attribute__((vector_size(16)));
  typedef double D __attribute__((vector_size(16)));
  typedef std::int64_t L __attribute__((vector_size(16)));
  // Each group of four lanes moved up by one; the first lane of a group
  // becomes +0.
  static TONALITH_INLINE F shift_in_groups(F v) {
    return __builtin_shufflevector(v, F{}, 4, 0, 1, 2);
  }
  // Lanes 3, 2, 1, 0 of each group of four.
  static TONALITH_INLINE F reverse_groups(F v) { return __builtin_shufflevector(v, v, 3, 2, 1, 0); }
  static TONALITH_INLINE D widen_low(F v) { return (D)_mm_cvtps_pd((__m128)v); }
  static TONALITH_INLINE D widen_high(F v) {
    return (D)_mm_cvtps_pd(_mm_movehl_ps((__m128)v, (__m128)v));
  }
  static TONALITH_INLINE D widen_low(I v) { return (D)_mm_cvtepi32_pd((__m128i)v); }
  static TONALITH_INLINE D widen_high(I v) {
    return (D)_mm_cvtepi32_pd(_mm_unpackhi_epi64((__m128i)v, (__m128i)v));
  }
  static TONALITH_INLINE F narrow(D lo, D hi) {
    return (F)_mm_movelh_ps(_mm_cvtpd_ps((__m128d)lo), _mm_cvtpd_ps((__m128d)hi));
  }
  static TONALITH_INLINE bool any(I mask) { return _mm_movemask_ps((__m128)mask) != 0; }
};

#ifdef __AVX2__
template <>
struct Lanes<8> {
  typedef float F __attribute__((vector_size(32)));
  typedef std::int32_t I __attribute__((vector_size(32)));
  typedef double D __attribute__((vector_size(32)));
  typedef std::int64_t L __attribute__((vector_size(32)));
  static TONALITH_INLINE F shift_in_groups(F v) {
    return __builtin_shufflevector(v, F{}, 8, 0, 1, 2, 8, 4, 5, 6);
  }
  static TONALITH_INLINE F reverse_groups(F v) {
    return __builtin_shufflevector(v, v, 3, 2, 1, 0, 7, 6, 5, 4);
  }
  static TONALITH_INLINE D widen_low(F v) {
    return (D)_mm256_cvtps_pd(_mm256_castps256_ps128((__m256)v));
  }
  static TONALITH_INLINE D widen_high(F v) {
    return (D)_mm256_cvtps_pd(_mm256_extractf128_ps((__m256)v, 1));
  }
  static TONALITH_INLINE D widen_low(I v) {
    return (D)_mm256_cvtepi32_pd(_mm256_castsi256_si128((__m256i)v));
  }
  static TONALITH_INLINE D widen_high(I v) {
    return (D)_mm256_cvtepi32_pd(_mm256_extracti128_si256((__m256i)v, 1));
  }
  static TONALITH_INLINE F narrow(D lo, D hi) {
    return (F)_mm256_set_m128(_mm256_cvtpd_ps((__m256d)hi), _mm256_cvtpd_ps((__m256d)lo));
  }
  static TONALITH_INLINE bool any(I mask) { return _mm256_movemask_ps((__m256)mask) != 0; }
};
#endif

// --- Double-precision cores --------------------------------------------------
// Each float lane is widened to double, where the argument reduction and the
// polynomial are accurate to about 2^-34 relative, far inside the half unit
// in the last place that the final rounding to float adds: the results are
// the correctly rounded ones except within a hair of a rounding midpoint,
// and never more than one unit in the last place away.

constexpr double kRoundMagic = 6755399441055744.0;  // 1.5 * 2^52: adding it rounds to an integer
constexpr double kTwoOverPi = 0.63661977236758134308;
// pi/2 in two parts: the first has 33 significant bits, so that k times it
// is exact for every k below 2^20.
constexpr double kPiOver2Hi = 1.57079632673412561417e+00;
constexpr double kPiOver2Lo = 6.07710050650619224932e-11;

// Taylor coefficients, exact enough in double for |r| <= pi/4.
constexpr double kSin3 = -1.0 / 6.0;
constexpr double kSin5 = 1.0 / 120.0;
constexpr double kSin7 = -1.0 / 5040.0;
constexpr double kSin9 = 1.0 / 362880.0;
constexpr double kSin11 = -1.0 / 39916800.0;
constexpr double kCos2 = -1.0 / 2.0;
constexpr double kCos4 = 1.0 / 24.0;
constexpr double kCos6 = -1.0 / 720.0;
constexpr double kCos8 = 1.0 / 40320.0;
constexpr double kCos10 = -1.0 / 3628800.0;
constexpr double kCos12 = 1.0 / 479001600.0;

template <class D, class L>
TONALITH_INLINE D bits_select(L mask, D if_set, D if_clear) {
  return (D)(((L)if_set & mask) | ((L)if_clear & ~mask));
}

// sin(ax) for 0 <= ax < 2^18 (NaN in, NaN out).
template <class D, class L>
TONALITH_INLINE D sin_core(D ax) {
  const D t = ax * kTwoOverPi;
  const D shifted = t + kRoundMagic;
  const D k = shifted - kRoundMagic;
  const L quadrant = (L)shifted;  // k in the low bits
  const D r = (ax - k * kPiOver2Hi) - k * kPiOver2Lo;
  const D z = r * r;
  const D z2 = z * z;
  // Estrin's scheme keeps the dependency chains short.
  const D sin_tail = (kSin3 + z * kSin5) + z2 * ((kSin7 + z * kSin9) + z2 * kSin11);
  const D s = r + (r * z) * sin_tail;
  const D cos_tail = (kCos2 + z * kCos4) + z2 * ((kCos6 + z * kCos8) + z2 * (kCos10 + z * kCos12));
  const D c = 1.0 + z * cos_tail;
  const L odd = -(quadrant & 1);
  const L negate = (quadrant & 2) << 62;
  return (D)((L)bits_select(odd, c, s) ^ negate);
}

constexpr double kLn2 = 0.69314718055994530942;
constexpr double kLog2E = 1.44269504088896340736;
constexpr double kLog2Of10 = 3.32192809488736234787;
constexpr double kLog10Of2 = 0.30102999566398119521;
constexpr double kLog10OfE = 0.43429448190325182765;

// 2^t for |t| <= 1000.
template <class D, class L>
TONALITH_INLINE D exp2_core(D t) {
  const D shifted = t + kRoundMagic;
  const D k = shifted - kRoundMagic;
  const D g = (t - k) * kLn2;  // |g| <= ln(2) / 2
  const D g2 = g * g;
  const D g4 = g2 * g2;
  // e^g, Taylor to degree 9.
  constexpr double c2 = 1.0 / 2, c3 = 1.0 / 6, c4 = 1.0 / 24, c5 = 1.0 / 120, c6 = 1.0 / 720,
                   c7 = 1.0 / 5040, c8 = 1.0 / 40320, c9 = 1.0 / 362880;
  const D low = (1.0 + g) + g2 * (c2 + g * c3);
  const D mid = (c4 + g * c5) + g2 * (c6 + g * c7);
  const D top = c8 + g * c9;
  const D e = low + g4 * (mid + g4 * top);
  // The low bits of shifted hold k; moved into the exponent field they give
  // 2^k.
  const D scale = (D)(((L)shifted + 1023) << 52);
  return e * scale;
}

// tanh(au) for au >= 0 (NaN in, NaN out).
template <class D, class L>
TONALITH_INLINE D tanh_core(D au) {
  const D z = au * au;
  const D small = au + au * (z * (-1.0 / 3.0 + z * (2.0 / 15.0)));
  const D clamped = bits_select((L)(au > 10.0), D{} + 10.0, au);  // tanh(10) rounds to 1
  const D w = exp2_core<D, L>(clamped * (-2.0 * kLog2E));         // e^(-2 au)
  const D large = (1.0 - w) / (1.0 + w);
  return bits_select((L)(au < 0x1p-12), small, large);
}

// ln(m) for m in [sqrt(1/2), sqrt(2)].
template <class D>
TONALITH_INLINE D log_reduced(D m) {
  const D s = (m - 1.0) / (m + 1.0);
  const D z = s * s;
  const D z2 = z * z;
  const D tail = (1.0 / 3 + z * (1.0 / 5)) + z2 * ((1.0 / 7 + z * (1.0 / 9)) + z2 * (1.0 / 11));
  return 2.0 * s + (2.0 * s) * (z * tail);
}

// --- Float vectors ------------------------------------------------------------

template <int W>
using F = typename Lanes<W>::F;
template <int W>
using I = typename Lanes<W>::I;

template <int W>
TONALITH_INLINE F<W> load(const float* p) {
  F<W> v;
  __builtin_memcpy(&v, p, sizeof v);
  return v;
}

template <int W>
TONALITH_INLINE void store(float* p, F<W> v) {
  __builtin_memcpy(p, &v, sizeof v);
}

// Applies a double core to both halves of a float vector.
template <int W, class Core>
TONALITH_INLINE F<W> widened(F<W> x, Core core) {
  using T = Lanes<W>;
  return T::narrow(core(T::widen_low(x)), core(T::widen_high(x)));
}

template <int W, class Fallback>
TONALITH_INLINE F<W> patch_lanes(F<W> result, F<W> x, I<W> mask, Fallback fallback) {
  if (__builtin_expect(Lanes<W>::any(mask), 0)) {
    for (int i = 0; i < W; ++i)
      if (mask[i]) result[i] = fallback(x[i]);
  }
  return result;
}

constexpr std::int32_t kSignBit = static_cast<std::int32_t>(0x80000000u);
constexpr std::int32_t kAbsMask = 0x7fffffff;
constexpr std::int32_t kSinLimitBits = 0x48800000;  // 2^18

template <int W>
TONALITH_INLINE F<W> sin_v(F<W> x) {
  using T = Lanes<W>;
  using D = typename T::D;
  using L = typename T::L;
  const I<W> bits = (I<W>)x;
  const I<W> abs_bits = bits & kAbsMask;
  const F<W> s = widened<W>((F<W>)abs_bits,
                            [](D ax) __attribute__((always_inline)) { return sin_core<D, L>(ax); });
  const F<W> r = (F<W>)((I<W>)s ^ (bits & kSignBit));
  // Beyond 2^18, infinities and NaN: the C library's reduction.
  return patch_lanes<W>(r, x, abs_bits >= kSinLimitBits, [](float v) { return __builtin_sinf(v); });
}

template <int W>
TONALITH_INLINE F<W> tanh_v(F<W> x) {
  using T = Lanes<W>;
  using D = typename T::D;
  using L = typename T::L;
  const I<W> bits = (I<W>)x;
  const F<W> t = widened<W>((F<W>)(bits & kAbsMask), [](D au) __attribute__((always_inline)) {
    return tanh_core<D, L>(au);
  });
  return (F<W>)((I<W>)t ^ (bits & kSignBit));
}

// Normal positive arguments run in the vector; zero, negatives, subnormals,
// infinity and NaN take the C library's path.
template <int W>
TONALITH_INLINE F<W> log10_v(F<W> x) {
  using T = Lanes<W>;
  using D = typename T::D;
  const I<W> bits = (I<W>)x;
  // Mantissa brought into [sqrt(1/2), sqrt(2)), the exponent adjusted to match.
  I<W> mantissa = (bits & 0x007fffff) | 0x3f800000;
  I<W> exponent = ((bits >> 23) & 0xff) - 127;
  const I<W> above = mantissa > 0x3fb504f3;  // sqrt(2)
  mantissa -= above & 0x00800000;
  exponent -= above;  // above is -1 where set
  const F<W> m = (F<W>)mantissa;
  const auto half = [](D md, D e) __attribute__((always_inline)) {
    return e * kLog10Of2 + log_reduced(md) * kLog10OfE;
  };
  const F<W> r = T::narrow(half(T::widen_low(m), T::widen_low(exponent)),
                           half(T::widen_high(m), T::widen_high(exponent)));
  const I<W> special = (bits < 0x00800000) | (bits >= 0x7f800000);  // signed: negatives too
  return patch_lanes<W>(r, x, special, [](float v) { return __builtin_log10f(v); });
}

// 10^x; results that would be subnormal or overflow, and NaN, take the C
// library's pow.
template <int W>
TONALITH_INLINE F<W> exp10_v(F<W> x) {
  using T = Lanes<W>;
  using D = typename T::D;
  using L = typename T::L;
  const F<W> r = widened<W>(
      x, [](D y) __attribute__((always_inline)) { return exp2_core<D, L>(y * kLog2Of10); });
  const I<W> outside = ~((x >= -37.9f) & (x <= 38.5f));
  return patch_lanes<W>(r, x, outside, [](float v) { return __builtin_powf(10.0f, v); });
}

// --- Block loops ----------------------------------------------------------------

// y[i] = f(x[i]); x and y may be the same array. A short tail goes through
// the same vector code, padded with zeros.
template <int W, class Fn>
TONALITH_INLINE void map_block(const float* x, float* y, std::size_t n, Fn fn) {
  std::size_t i = 0;
  for (; i + W <= n; i += W) store<W>(y + i, fn(load<W>(x + i)));
  if (i < n) {
    float tail[W] = {};
    for (std::size_t k = 0; i + k < n; ++k) tail[k] = x[i + k];
    store<W>(tail, fn(load<W>(tail)));
    for (std::size_t k = 0; i + k < n; ++k) y[i + k] = tail[k];
  }
}

// --- FM voices in skewed lanes --------------------------------------------------
// A voice's three operators and its carrier take one group of four lanes.
// At step s, lane j works on sample s - j, so that what it needs was
// computed one step earlier: operator j - 1 of the same sample in the lane
// below, its own previous output in its own lane. The four sines of a step
// are then independent, and one vector sine advances the whole voice by a
// sample. K vectors side by side give independent chains to fill the
// pipeline.

constexpr float kTwoPi = 6.2831855f;

template <int W, int K>
TONALITH_INLINE void fm_lanes(FmLanes* const* voices, std::size_t n) {
  using T = Lanes<W>;
  constexpr int kGroups = W / 4;
  F<W> ratio[K], depth[K], feedback[K], mod_depth[K], out[K];
  I<W> carrier{};
  for (int i = 0; i < W; ++i) carrier[i] = (i % 4 == 3) ? -1 : 0;
  for (int k = 0; k < K; ++k) {
    for (int g = 0; g < kGroups; ++g) {
      const FmLanes& v = *voices[k * kGroups + g];
      for (int j = 0; j < 3; ++j) {
        ratio[k][4 * g + j] = v.ratio[j];
        depth[k][4 * g + j] = v.depth[j];
        feedback[k][4 * g + j] = v.feedback[j];
        out[k][4 * g + j] = v.last_output[j];
        mod_depth[k][4 * g + j] = 0.0f;
      }
      ratio[k][4 * g + 3] = 0.0f;
      depth[k][4 * g + 3] = v.amplitude;
      feedback[k][4 * g + 3] = 0.0f;
      out[k][4 * g + 3] = 0.0f;
      mod_depth[k][4 * g + 3] = v.mod_depth;
    }
  }
  // One step for all K vectors. active: lanes whose sample lies in the block.
  const auto step = [&](std::size_t s, I<W> active, bool masked) __attribute__((always_inline)) {
    for (int k = 0; k < K; ++k) {
      // Phases of samples s, s-1, s-2, s-3 in lanes 0..3 of each group.
      float window[W];
      for (int g = 0; g < kGroups; ++g)
        __builtin_memcpy(window + 4 * g, voices[k * kGroups + g]->phases + s, 4 * sizeof(float));
      const F<W> phase = T::reverse_groups(load<W>(window));
      const F<W> m = T::shift_in_groups(out[k]);
      const F<W> a_operator = feedback[k] * out[k] + (m + phase * ratio[k]);
      const F<W> a_carrier = phase + mod_depth[k] * m;
      const F<W> a = (F<W>)(((I<W>)a_carrier & carrier) | ((I<W>)a_operator & ~carrier));
      const F<W> y = depth[k] * sin_v<W>(kTwoPi * a);
      out[k] = masked ? (F<W>)(((I<W>)y & active) | ((I<W>)out[k] & ~active)) : y;
      if (s >= 3 && s - 3 < n)
        for (int g = 0; g < kGroups; ++g) voices[k * kGroups + g]->out[s - 3] = y[4 * g + 3];
    }
  };
  const auto active_at = [n](std::size_t s) __attribute__((always_inline)) {
    I<W> active;
    for (int i = 0; i < W; ++i) {
      const std::size_t j = static_cast<std::size_t>(i % 4);
      active[i] = (s >= j && s - j < n) ? -1 : 0;
    }
    return active;
  };
  const std::size_t steps = n + 3;
  std::size_t s = 0;
  for (; s < steps && s < 3; ++s) step(s, active_at(s), true);
  for (; s < n; ++s) step(s, I<W>{}, false);
  for (; s < steps; ++s) step(s, active_at(s), true);
  for (int k = 0; k < K; ++k)
    for (int g = 0; g < kGroups; ++g)
      for (int j = 0; j < 3; ++j) voices[k * kGroups + g]->last_output[j] = out[k][4 * g + j];
}

#undef TONALITH_INLINE

}  // namespace
}  // namespace tonalith::vmath
