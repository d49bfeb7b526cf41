#include "engine/nodes/distortion.h"

#include <algorithm>

#include "engine/nodes/dsp_math.h"
#include "engine/nodes/vector_math.h"

namespace tonalith {

void Distortion::process(const float* in, float* out, std::size_t n) noexcept {
  // The saturation is memoryless: the tanh of a whole chunk runs in SIMD
  // lanes between the two element-wise passes.
  constexpr std::size_t kChunk = 256;
  const float drive = drive_, mix = mix_, dry = 1.0f - mix_;
  float driven[kChunk];
  for (std::size_t start = 0; start < n; start += kChunk) {
    const std::size_t m = std::min(kChunk, n - start);
    const float* x = in + start;
    for (std::size_t i = 0; i < m; ++i) driven[i] = drive * x[i];
    vmath::tanh_block(driven, driven, m);
    float* y = out + start;
    for (std::size_t i = 0; i < m; ++i) y[i] = dry * x[i] + mix * driven[i];
  }
}

void Distortion::set(ParamId id, float value) noexcept {
  if (id == ParamId::Drive) {
    drive_ = dsp::clamp(value, 1.0f, kMaxDrive);
  } else if (id == ParamId::Mix) {
    mix_ = dsp::clamp(value, 0.0f, 1.0f);
  }
}

void Distortion::reset() noexcept {}

}  // namespace tonalith
