/*
 * Composites a source row onto a target row in place. When SSE2 is available it takes four pixels
 * per step, and it takes the rest one by one. Both paths use the shared premultiplied arithmetic.
 */
#include "app/src/visuals/premultiplied_blend.h"

#include "app/src/visuals/premultiplied_pixel.h"
#include "app/src/visuals/vector_clones.h"

VISUALS_VECTOR_CLONES void blendOver(std::uint32_t* target, const std::uint32_t* source,
                                     int count) {
  int x = 0;
#if defined(__SSE2__)
  // Four pixels at a time in 16-bit lanes; a run of transparent ones costs a
  // compare.
  const __m128i zero = _mm_setzero_si128();
  const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xff000000u));
  // Only whole groups of four run here. x keeps its value, so the scalar loop below handles the
  // last count mod 4 pixels, or all of them without SSE2.
  for (; x + 4 <= count; x += 4) {
    const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + x));
    const __m128i alphas = _mm_and_si128(src, alphaMask);
    // All four alphas are zero, so the target group is neither loaded nor written.
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alphas, zero)) == 0xFFFF) continue;
    const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(target + x));
    const __m128i result =
        sourceOver4(dst, _mm_unpacklo_epi8(src, zero), _mm_unpackhi_epi8(src, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(target + x), result);
  }
#endif
  for (; x < count; ++x) {
    const std::uint32_t src = source[x];
    if ((src >> 24) == 0) continue;
    target[x] = sourceOver(target[x], src);
  }
}
