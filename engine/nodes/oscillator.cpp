#include "engine/nodes/oscillator.h"

#include <cmath>

#include "engine/nodes/dsp_math.h"
#include "engine/nodes/thread_random.h"

namespace tonalith {

Oscillator::Oscillator(float sample_rate, OscillatorType type, float frequency)
    : waveform_(type.wave), pulse_width_(type.width), frequency_(frequency), sample_rate_(sample_rate) {}

void Oscillator::process(const float*, float* out, std::size_t n) noexcept {
  using Wave = OscillatorType::Wave;
  const float increment = frequency_ / sample_rate_;
  float p = phase_;
  for (std::size_t i = 0; i < n; ++i) {
    float v;
    switch (waveform_) {
      case Wave::Sine: v = std::sin(dsp::kTwoPi * p); break;
      case Wave::Square: v = p < 0.5f ? 1.0f : -1.0f; break;
      case Wave::Saw: v = 2.0f * p - 1.0f; break;
      case Wave::Triangle: v = 4.0f * std::fabs(p - 0.5f) - 1.0f; break;
      case Wave::Pulse: v = p < pulse_width_ ? 1.0f : -1.0f; break;
      default: v = 0.0f; break;
    }
    out[i] = amplitude_ * v;
    p = dsp::advance_phase(p, increment);
  }
  phase_ = p;
}

void Oscillator::set_param(std::string_view name, float value) noexcept {
  if (name == "frequency") {
    frequency_ = value;
  } else if (name == "amplitude") {
    amplitude_ = value;
  }
}

void Oscillator::reset() noexcept { phase_ = 0.0f; }

NoiseGenerator::NoiseGenerator(NoiseType type) : noise_type_(type) {}

void NoiseGenerator::process(const float*, float* out, std::size_t n) noexcept {
  ThreadRandom& random = ThreadRandom::for_this_thread();
  auto& b = pink_;
  for (std::size_t i = 0; i < n; ++i) {
    const float white = 2.0f * random.uniform() - 1.0f;
    float v;
    switch (noise_type_) {
      case NoiseType::Pink:
        b[0] = 0.99886f * b[0] + 0.0555179f * white;
        b[1] = 0.99332f * b[1] + 0.0750759f * white;
        b[2] = 0.969f * b[2] + 0.153852f * white;
        b[3] = 0.8665f * b[3] + 0.3104856f * white;
        b[4] = 0.55f * b[4] + 0.5329522f * white;
        b[5] = -0.7616f * b[5] - 0.016898f * white;
        v = 0.11f * (b[0] + b[1] + b[2] + b[3] + b[4] + b[5] + b[6] + 0.5362f * white);
        b[6] = 0.115926f * white;
        break;
      case NoiseType::Brown:
        brown_ = dsp::clamp(brown_ + 0.02f * white, -1.0f, 1.0f);
        v = 3.5f * brown_;
        break;
      case NoiseType::White:
      default:
        v = white;
        break;
    }
    out[i] = amplitude_ * v;
  }
}

void NoiseGenerator::set_param(std::string_view name, float value) noexcept {
  if (name == "amplitude") amplitude_ = value;
}

void NoiseGenerator::reset() noexcept {
  pink_.fill(0.0f);
  brown_ = 0.0f;
}

}  // namespace tonalith
