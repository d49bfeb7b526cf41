/*
 * Scales each input sample by a gain that step ramps linearly through attack, decay, sustain and
 * release, one sample per call. Process applies the gain, set changes the stage times and sustain
 * level, and reset returns to silence.
 */
#include "engine/nodes/envelope.h"

#include <cstddef>

#include "engine/nodes/dsp_math.h"

namespace tonalith {

AdsrEnvelope::AdsrEnvelope(float sample_rate) : sample_rate_(sample_rate) {}

void AdsrEnvelope::step() noexcept {
  switch (stage_) {
    case Stage::Idle:
      level_ = 0.0f;
      break;
    case Stage::Attack:
      // Per-sample rise of 1/(rate * attack): at 48000 Hz and 0.01 s it is 1/480, so the level
      // reaches 1 after 480 samples.
      level_ += 1.0f / (sample_rate_ * attack_);
      if (level_ >= 1.0f) {
        level_ = 1.0f;
        stage_ = Stage::Decay;
      }
      break;
    case Stage::Decay:
      level_ -= (1.0f - sustain_) / (sample_rate_ * decay_);
      if (level_ <= sustain_) {
        level_ = sustain_;
        stage_ = Stage::Sustain;
      }
      break;
    case Stage::Sustain:
      break;
    case Stage::Release:
      // Falls by sustain/(rate * release) per sample, so starting from the sustain level it
      // reaches 0 after release seconds.
      level_ -= sustain_ / (sample_rate_ * release_);
      if (level_ <= 0.0f) {
        level_ = 0.0f;
        stage_ = Stage::Idle;
      }
      break;
  }
}

void AdsrEnvelope::process(const float* in, float* out, std::size_t n) noexcept {
  if (stage_ == Stage::Idle) {
    // The step holds the level at 0 and the stage at Idle for every sample.
    level_ = 0.0f;
    for (std::size_t i = 0; i < n; ++i) out[i] = in[i] * 0.0f;
    return;
  }
  for (std::size_t i = 0; i < n; ++i) {
    step();
    out[i] = in[i] * level_;
  }
}

void AdsrEnvelope::set(ParamId id, float value) noexcept {
  switch (id) {
    case ParamId::Attack:
      // fmax floors each time at 1 ms, NaN included, which keeps the divisors in step nonzero.
      attack_ = dsp::max(value, 0.001f);
      break;
    case ParamId::Decay:
      decay_ = dsp::max(value, 0.001f);
      break;
    case ParamId::Sustain:
      sustain_ = dsp::clamp(value, 0.0f, 1.0f);
      break;
    case ParamId::Release:
      release_ = dsp::max(value, 0.001f);
      break;
    default:
      break;
  }
}

void AdsrEnvelope::reset() noexcept {
  stage_ = Stage::Idle;
  level_ = 0.0f;
}

}  // namespace tonalith
