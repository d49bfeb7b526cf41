// The memoryless shapers with a dry/wet mix (the distortion's tanh, the
// wave folder's sine): y = (1 - mix) x + mix shape(x).
#pragma once

#include <algorithm>
#include <cstddef>

namespace tonalith::dsp {

// Per chunk: scale(x) element-wise, then shape(values, count) over the whole
// chunk in SIMD lanes, then the blend with the dry input element-wise.
template <typename Scale, typename Shape>
inline void blend_shaped(const float* in, float* out, std::size_t n, float mix, Scale scale,
                         Shape shape) noexcept {
  constexpr std::size_t kChunk = 256;
  const float dry = 1.0f - mix;
  float shaped[kChunk];
  for (std::size_t start = 0; start < n; start += kChunk) {
    const std::size_t m = std::min(kChunk, n - start);
    const float* x = in + start;
    for (std::size_t i = 0; i < m; ++i) shaped[i] = scale(x[i]);
    shape(shaped, m);
    float* y = out + start;
    for (std::size_t i = 0; i < m; ++i) y[i] = dry * x[i] + mix * shaped[i];
  }
}

}  // namespace tonalith::dsp
