#include "app/src/visuals/premultiplied_blend.h"

#include "app/src/visuals/premultiplied_pixel.h"
#include "app/src/visuals/vector_clones.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

VISUALS_VECTOR_CLONES void blendOver(std::uint32_t* target, const std::uint32_t* source,
                                     int count) {
  int x = 0;
#if defined(__SSE2__)
  // Four pixels at a time in 16-bit lanes; a run of transparent ones costs a
  // compare.
  const __m128i zero = _mm_setzero_si128();
  const __m128i half = _mm_set1_epi16(0x80);
  const __m128i full = _mm_set1_epi16(255);
  const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xff000000u));
  const auto divide255 = [&](__m128i v) {  // (v + 128 + ((v + 128) >> 8)) >> 8
    v = _mm_add_epi16(v, half);
    return _mm_srli_epi16(_mm_add_epi16(v, _mm_srli_epi16(v, 8)), 8);
  };
  const auto inverseAlpha = [&](__m128i src) {  // 255 − alpha in all lanes of its pixel
    __m128i a = _mm_shufflelo_epi16(src, _MM_SHUFFLE(3, 3, 3, 3));
    a = _mm_shufflehi_epi16(a, _MM_SHUFFLE(3, 3, 3, 3));
    return _mm_sub_epi16(full, a);
  };
  for (; x + 4 <= count; x += 4) {
    const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + x));
    const __m128i alphas = _mm_and_si128(src, alphaMask);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alphas, zero)) == 0xFFFF) continue;
    const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(target + x));
    const __m128i src01 = _mm_unpacklo_epi8(src, zero);
    const __m128i src23 = _mm_unpackhi_epi8(src, zero);
    const __m128i dst01 =
        divide255(_mm_mullo_epi16(_mm_unpacklo_epi8(dst, zero), inverseAlpha(src01)));
    const __m128i dst23 =
        divide255(_mm_mullo_epi16(_mm_unpackhi_epi8(dst, zero), inverseAlpha(src23)));
    const __m128i result =
        _mm_packus_epi16(_mm_add_epi16(src01, dst01), _mm_add_epi16(src23, dst23));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(target + x), result);
  }
#endif
  for (; x < count; ++x) {
    const std::uint32_t src = source[x];
    if ((src >> 24) == 0) continue;
    target[x] = sourceOver(target[x], src);
  }
}
