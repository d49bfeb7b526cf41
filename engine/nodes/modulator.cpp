#include "engine/nodes/modulator.h"

#include <cmath>

#include "engine/nodes/dsp_math.h"
#include "engine/nodes/thread_random.h"

namespace tonalith {
namespace {

float random_target(ThreadRandom& random = ThreadRandom::for_this_thread()) noexcept {
  return 2.0f * random.uniform() - 1.0f;
}

}  // namespace

Lfo::Lfo(float sample_rate, LfoShape shape, float rate)
    : rate_(rate), sample_rate_(sample_rate), shape_(shape) {}

void Lfo::process(const float*, float* out, std::size_t n) noexcept {
  const float increment = rate_ / sample_rate_;
  const float depth = depth_;
  // One loop per shape, so that the shape is not tested per sample.
  const auto run = [&](auto shape) {
    float p = phase_;
    for (std::size_t i = 0; i < n; ++i) {
      out[i] = shape(p);
      p = dsp::advance_phase(p, increment);
    }
    phase_ = p;
  };
  switch (shape_) {
    case LfoShape::Sine: run([depth](float p) { return depth * std::sin(dsp::kTwoPi * p); }); break;
    case LfoShape::Triangle: run([depth](float p) { return depth * (4.0f * std::fabs(p - 0.5f) - 1.0f); }); break;
    case LfoShape::Square: run([depth](float p) { return p < 0.5f ? depth : -depth; }); break;
    case LfoShape::Saw: run([depth](float p) { return depth * (2.0f * p - 1.0f); }); break;
    default: run([](float) { return 0.0f; }); break;
  }
}

void Lfo::set_param(std::string_view name, float value) noexcept {
  if (name == "rate") {
    rate_ = dsp::clamp(value, 0.01f, 100.0f);
  } else if (name == "depth") {
    depth_ = value;
  }
}

void Lfo::reset() noexcept { phase_ = 0.0f; }

Drift::Drift(float sample_rate, float rate)
    : period_(period_for_rate(rate)), target_(random_target()), sample_rate_(sample_rate) {}

float Drift::period_for_rate(float rate) noexcept {
  const float r = dsp::clamp(rate, 0.01f, 20.0f);
  return dsp::max(1.0f / r, 0.05f);
}

void Drift::process(const float*, float* out, std::size_t n) noexcept {
  const float coefficient = std::exp(-1.0f / (period_ * sample_rate_));
  ThreadRandom& random = ThreadRandom::for_this_thread();
  const float depth = depth_;
  float current = current_;
  float target = target_;
  for (std::size_t i = 0; i < n; ++i) {
    current = target + coefficient * (current - target);
    if (std::fabs(current - target) < 0.02f) target = random_target(random);
    out[i] = depth * current;
  }
  current_ = current;
  target_ = target;
}

void Drift::set_param(std::string_view name, float value) noexcept {
  if (name == "rate") {
    period_ = period_for_rate(value);
  } else if (name == "depth") {
    depth_ = value;
  }
}

void Drift::reset() noexcept {
  current_ = 0.0f;
  target_ = random_target();
}

}  // namespace tonalith
