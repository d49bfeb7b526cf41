#include "engine/graph/master_chain.h"

#include <cmath>

namespace tonalith {

namespace {

float time_coefficient(float seconds, float sample_rate) noexcept {
  return std::exp(-1.0f / (seconds * sample_rate));
}

}  // namespace

MasterCompressor::MasterCompressor(float sample_rate) noexcept
    : attack_coef(time_coefficient(0.005f, sample_rate)),
      release_coef(time_coefficient(0.08f, sample_rate)) {}

void MasterCompressor::process(float* samples, std::size_t n) noexcept {
  const float thr = threshold, r = ratio, gain_after = makeup;
  const float attack = attack_coef, release = release_coef;
  float env = envelope;
  for (std::size_t i = 0; i < n; ++i) {
    const float x = samples[i];
    const float a = std::fabs(x);
    // The release is a pure decay of the envelope, not an approach to a.
    if (a > env)
      env = a + attack * (env - a);
    else
      env = release * env;
    float gain = 1.0f;
    if (env > thr) {
      const float d = 20.0f * std::log10(env / thr);
      gain = std::pow(10.0f, (d / r - d) / 20.0f);
    }
    samples[i] = gain_after * (x * gain);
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
