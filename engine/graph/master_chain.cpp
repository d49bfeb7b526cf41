#include "engine/graph/master_chain.h"

#include <algorithm>
#include <cmath>

#include "engine/nodes/dsp_math.h"
#include "engine/nodes/vector_math.h"

namespace tonalith {

namespace {

float time_coefficient(float seconds, float sample_rate) noexcept {
  return std::exp(-1.0f / (seconds * sample_rate));
}

}  // namespace

DcBlocker::DcBlocker(float sample_rate) noexcept
    : pole(std::exp(-dsp::kTwoPi * kCornerHz / sample_rate)), gain((1.0f + pole) / 2.0f) {}

void DcBlocker::process(float* samples, std::size_t n) noexcept {
  const float p = pole, g = gain;
  float x1 = last_input, y1 = last_output;
  for (std::size_t i = 0; i < n; ++i) {
    const float x = samples[i];
    const float y = g * (x - x1) + p * y1;
    samples[i] = y;
    x1 = x;
    y1 = y;
  }
  last_input = x1;
  last_output = y1;
}

MasterCompressor::MasterCompressor(float sample_rate) noexcept
    : attack_coef(time_coefficient(0.005f, sample_rate)),
      release_coef(time_coefficient(0.08f, sample_rate)) {}

// The envelope is recursive and runs sample by sample; the gain depends on
// each sample's envelope alone, so its log10 and power run afterwards over
// the whole chunk in SIMD lanes.
void MasterCompressor::process(float* samples, std::size_t n) noexcept {
  constexpr std::size_t kChunk = 256;
  const float thr = threshold, r = ratio, gain_after = makeup;
  const float attack = attack_coef, release = release_coef;
  float env = envelope;
  float level[kChunk], gain[kChunk];
  for (std::size_t start = 0; start < n; start += kChunk) {
    const std::size_t m = std::min(kChunk, n - start);
    float* x = samples + start;
    bool above = false;
    for (std::size_t i = 0; i < m; ++i) {
      const float a = std::fabs(x[i]);
      // The release is a pure decay of the envelope, not an approach to a.
      if (a > env)
        env = a + attack * (env - a);
      else
        env = release * env;
      level[i] = env;
      above = above || env > thr;
    }
    if (!above) {
      for (std::size_t i = 0; i < m; ++i) x[i] = gain_after * (x[i] * 1.0f);
      continue;
    }
    // Below the threshold the ratio stands in for 1, whose log10 is 0, so
    // that those lanes stay off the library's slow paths.
    for (std::size_t i = 0; i < m; ++i) gain[i] = level[i] > thr ? level[i] / thr : 1.0f;
    vmath::log10_block(gain, gain, m);
    for (std::size_t i = 0; i < m; ++i) {
      const float d = 20.0f * gain[i];
      gain[i] = (d / r - d) / 20.0f;
    }
    vmath::exp10_block(gain, gain, m);
    for (std::size_t i = 0; i < m; ++i) {
      const float g = level[i] > thr ? gain[i] : 1.0f;
      x[i] = gain_after * (x[i] * g);
    }
  }
  envelope = env;
}

MasterLimiter::MasterLimiter(float sample_rate) noexcept
    : release_coef(time_coefficient(0.1f, sample_rate)) {}

void MasterLimiter::process(float* samples, std::size_t n) noexcept {
  const float thr = threshold, release = release_coef;
  float env = envelope;
  for (std::size_t i = 0; i < n; ++i) {
    float x = samples[i];
    if (!std::isfinite(x)) {
      samples[i] = 0.0f;
      env = thr;
      continue;
    }
    const float a = std::fabs(x);
    env = a > env ? a : release * env;
    if (env > thr) x = x * thr / env;
    samples[i] = x < -1.0f ? -1.0f : (x > 1.0f ? 1.0f : x);
  }
  envelope = env;
}

}  // namespace tonalith
