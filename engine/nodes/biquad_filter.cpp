/*
 * Computes low- or high-pass coefficients from the cutoff, Q and sample rate, then filters block
 * by block in direct form I. The last two inputs and outputs are kept between blocks. Setting the
 * cutoff or the resonance recomputes the coefficients at once.
 */
#include "engine/nodes/biquad_filter.h"

#include <cmath>

#include "engine/nodes/dsp_math.h"

namespace tonalith {

BiquadFilter::BiquadFilter(float sample_rate, FilterType type, float cutoff)
    : cutoff_(cutoff), sample_rate_(sample_rate), type_(type) {
  update_coefficients();
}

void BiquadFilter::update_coefficients() noexcept {
  // Example: a cutoff of 1000 Hz at 48000 Hz gives w0 ≈ 0.1309 radians per sample.
  const float w0 = (dsp::kTwoPi * cutoff_) / sample_rate_;
  const float c = std::cos(w0);
  const float s = std::sin(w0);
  const float alpha = s / (2.0f * q_);
  const float a0 = 1.0f + alpha;
  // Every type other than HighPass gets the low-pass numerator.
  if (type_ == FilterType::HighPass) {
    coef_.b0 = ((1.0f + c) * 0.5f) / a0;
    coef_.b1 = -(1.0f + c) / a0;
  } else {
    coef_.b0 = ((1.0f - c) * 0.5f) / a0;
    coef_.b1 = (1.0f - c) / a0;
  }
  coef_.b2 = coef_.b0;
  coef_.a1 = (-2.0f * c) / a0;
  coef_.a2 = (1.0f - alpha) / a0;
}

void BiquadFilter::process(const float* in, float* out, std::size_t n) noexcept {
  // The state is copied into locals for the loop and written back afterward, so consecutive blocks
  // continue seamlessly.
  const Coefficients k = coef_;
  float x1 = x1_, x2 = x2_, y1 = y1_, y2 = y2_;
  for (std::size_t i = 0; i < n; ++i) {
    const float x = in[i];
    float y = (k.b0 * x + k.b1 * x1) + k.b2 * x2;
    y -= k.a1 * y1;
    y -= k.a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    out[i] = y;
  }
  x1_ = x1;
  x2_ = x2;
  y1_ = y1;
  y2_ = y2;
}

void BiquadFilter::set(ParamId id, float value) noexcept {
  if (id == ParamId::Cutoff) {
    // Parameter ids other than cutoff and resonance are ignored.
    cutoff_ = dsp::clamp(value, 20.0f, dsp::kMaxFrequencyShare * sample_rate_);
    update_coefficients();
  } else if (id == ParamId::Resonance) {
    q_ = dsp::clamp(value, 0.1f, 20.0f);
    update_coefficients();
  }
}

void BiquadFilter::reset() noexcept {
  x1_ = x2_ = y1_ = y2_ = 0.0f;
}

}  // namespace tonalith
