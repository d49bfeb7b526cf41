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
  for (std::size_t i = 0; i < n; ++i) {
    const float x = samples[i];
    const float a = std::fabs(x);
    // The release is a pure decay of the envelope, not an approach to a.
    if (a > envelope)
      envelope = a + attack_coef * (envelope - a);
    else
      envelope = release_coef * envelope;
    float gain = 1.0f;
    if (envelope > threshold) {
      const float d = 20.0f * std::log10(envelope / threshold);
      gain = std::pow(10.0f, (d / ratio - d) / 20.0f);
    }
    samples[i] = makeup * (x * gain);
  }
}

MasterLimiter::MasterLimiter(float sample_rate) noexcept
    : release_coef(time_coefficient(0.1f, sample_rate)) {}

void MasterLimiter::process(float* samples, std::size_t n) noexcept {
  for (std::size_t i = 0; i < n; ++i) {
    float x = samples[i];
    if (!std::isfinite(x)) {
      samples[i] = 0.0f;
      envelope = threshold;
      continue;
    }
    const float a = std::fabs(x);
    envelope = a > envelope ? a : release_coef * envelope;
    if (envelope > threshold) x = x * threshold / envelope;
    samples[i] = x < -1.0f ? -1.0f : (x > 1.0f ? 1.0f : x);
  }
}

}  // namespace tonalith
