#pragma once

// Arithmetic on one premultiplied ARGB32 pixel, shared by the canvas's fills,
// the radial discs and the blend onto the window. Inlined into each caller's
// vector copy (see vector_clones.h).
#include "app/src/visuals/vector_clones.h"

#include <cstdint>

// x·a/255 for the four 8-bit channels of x at once, rounded.
VISUALS_INLINE std::uint32_t byteMul(std::uint32_t x, std::uint32_t a) {
  std::uint32_t t = (x & 0xff00ff) * a;
  t = (t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8;
  t &= 0xff00ff;
  x = ((x >> 8) & 0xff00ff) * a;
  x = x + ((x >> 8) & 0xff00ff) + 0x800080;
  x &= 0xff00ff00;
  return x | t;
}

// src drawn over dst, both premultiplied.
VISUALS_INLINE std::uint32_t sourceOver(std::uint32_t dst, std::uint32_t src) {
  return src + byteMul(dst, 255 - (src >> 24));
}

#if defined(__SSE2__)
#include <emmintrin.h>

// The same arithmetic on four pixels at once, two to a register in 16-bit
// lanes (pixels 0 and 1 unpacked from the low half, 2 and 3 from the high).

// v/255 in each lane, rounded as byteMul rounds.
VISUALS_INLINE __m128i divide255(__m128i v) {
  v = _mm_add_epi16(v, _mm_set1_epi16(0x80));
  return _mm_srli_epi16(_mm_add_epi16(v, _mm_srli_epi16(v, 8)), 8);
}

// 255 − alpha of each of two unpacked pixels, in all four lanes of its pixel.
VISUALS_INLINE __m128i inverseAlpha(__m128i pixels) {
  __m128i a = _mm_shufflelo_epi16(pixels, _MM_SHUFFLE(3, 3, 3, 3));
  a = _mm_shufflehi_epi16(a, _MM_SHUFFLE(3, 3, 3, 3));
  return _mm_sub_epi16(_mm_set1_epi16(255), a);
}

// Four source pixels, unpacked, drawn over four packed target pixels.
VISUALS_INLINE __m128i sourceOver4(__m128i dst, __m128i src01, __m128i src23) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i dst01 =
      divide255(_mm_mullo_epi16(_mm_unpacklo_epi8(dst, zero), inverseAlpha(src01)));
  const __m128i dst23 =
      divide255(_mm_mullo_epi16(_mm_unpackhi_epi8(dst, zero), inverseAlpha(src23)));
  return _mm_packus_epi16(_mm_add_epi16(src01, dst01), _mm_add_epi16(src23, dst23));
}
#endif
