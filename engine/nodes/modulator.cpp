/*
 * Generates two control signals that ignore their input. Lfo turns a running phase into one of
 * four shapes scaled by depth. Drift glides towards a random target with a one-pole step and draws
 * a new target from the thread's generator whenever it comes within 0.02. process_group runs
 * drifts in lanes of up to four while keeping the exact draw order of separate process calls.
 */
#include "engine/nodes/modulator.h"

#include <algorithm>
#include <cmath>

#include "engine/nodes/dsp_math.h"
#include "engine/nodes/phase_loop.h"
#include "engine/nodes/thread_random.h"
#include "engine/nodes/vector_math.h"

namespace tonalith {
namespace {

float random_target(ThreadRandom& random = ThreadRandom::for_this_thread()) noexcept {
  // Maps a uniform draw u to 2u - 1, e.g. 0.75 to 0.5; the default argument is fetched on each
  // call from the calling thread.
  return 2.0f * random.uniform() - 1.0f;
}

}  // namespace

Lfo::Lfo(float sample_rate, LfoShape shape, float rate)
    : rate_(rate), sample_rate_(sample_rate), shape_(shape) {}

void Lfo::process(const float*, float* out, std::size_t n) noexcept {
  const float increment = rate_ / sample_rate_;
  const float depth = depth_;
  const auto run = [&](auto shape) {
    phase_ = dsp::render_phases(phase_, increment, out, n, shape);
  };
  switch (shape_) {
    case LfoShape::Sine:
      phase_ = dsp::render_sine(phase_, increment, depth, out, n);
      break;
    case LfoShape::Triangle:
      run([depth](float p) { return depth * (4.0f * std::fabs(p - 0.5f) - 1.0f); });
      break;
    case LfoShape::Square:
      run([depth](float p) { return p < 0.5f ? depth : -depth; });
      break;
    case LfoShape::Saw:
      run([depth](float p) { return depth * (2.0f * p - 1.0f); });
      break;
    default:
      run([](float) { return 0.0f; });
      break;
  }
}

void Lfo::set(ParamId id, float value) noexcept {
  if (id == ParamId::Rate) {
    rate_ = dsp::clamp(value, kMinRate, kMaxRate);
  } else if (id == ParamId::Depth) {
    depth_ = value;
  }
}

void Lfo::reset() noexcept {
  phase_ = 0.0f;
}

Drift::Drift(float sample_rate, float rate)
    : period_(period_for_rate(rate)), target_(random_target()), sample_rate_(sample_rate) {}

float Drift::period_for_rate(float rate) noexcept {
  const float r = dsp::clamp(rate, 0.01f, 20.0f);
  // A 0.2 Hz rate gives a 5 s period. The 0.05 floor only matters for NaN, which the clamp passes
  // through and fmax replaces.
  return dsp::max(1.0f / r, 0.05f);
}

float Drift::coefficient() const noexcept {
  // Per-sample pull factor of a one-pole glide whose time constant is one period: 5 s at 48000 Hz
  // gives exp(-1/240000), about 0.9999958.
  return std::exp(-1.0f / (period_ * sample_rate_));
}

void Drift::run(float* out, std::size_t from, std::size_t n, float coefficient,
                ThreadRandom& random) noexcept {
  const float depth = depth_;
  float current = current_;
  float target = target_;
  for (std::size_t i = from; i < n; ++i) {
    current = target + coefficient * (current - target);
    // A target drawn here affects output only from the next sample, since this sample's value is
    // already computed.
    if (std::fabs(current - target) < 0.02f) target = random_target(random);
    out[i] = depth * current;
  }
  current_ = current;
  target_ = target;
}

void Drift::process(const float*, float* out, std::size_t n) noexcept {
  run(out, 0, n, coefficient(), ThreadRandom::for_this_thread());
}

// A few drifts advance sample by sample side by side. The first one may
// draw on the way: all its draws come before any of the others' anyway. When
// another one reaches its target, the side-by-side run ends after that
// sample with its draw still owed, and the drifts finish the block one after
// the other, each paying its owed draw first, so the draws keep the order of
// one drift after another.
template <std::size_t L>
void Drift::process_lanes(Drift* const* d, float* const* out, std::size_t n,
                          ThreadRandom& random) noexcept {
  float coefficient[L], depth[L], current[L], target[L];
  bool owed[L] = {};
  for (std::size_t k = 0; k < L; ++k) {
    coefficient[k] = d[k]->coefficient();
    depth[k] = d[k]->depth_;
    current[k] = d[k]->current_;
    target[k] = d[k]->target_;
  }
  std::size_t i = 0;
  bool together = true;
  // Each pass computes one sample for every lane. A lane that owes a draw does not stop the others
  // from finishing that sample; it only ends the loop before the next pass.
  while (together && i < n) {
#pragma GCC unroll 4
    for (std::size_t k = 0; k < L; ++k) {
      const float c = target[k] + coefficient[k] * (current[k] - target[k]);
      current[k] = c;
      if (std::fabs(c - target[k]) < 0.02f) {
        if (k == 0) {
          target[0] = random_target(random);
        } else {
          owed[k] = true;
          together = false;
        }
      }
      out[k][i] = depth[k] * c;
    }
    ++i;
  }
  // Lanes are settled in order: each stores its state, pays its owed draw, then finishes samples
  // [i, n) alone, so lane 0's remaining draws come before lane 1's owed one.
  for (std::size_t k = 0; k < L; ++k) {
    d[k]->current_ = current[k];
    d[k]->target_ = owed[k] ? random_target(random) : target[k];
    d[k]->run(out[k], i, n, coefficient[k], random);
  }
}

void Drift::process_group(Drift* const* drifts, float* const* outs, std::size_t count,
                          std::size_t n) noexcept {
  ThreadRandom& random = ThreadRandom::for_this_thread();
  for (std::size_t first = 0; first < count;) {
    Drift* const* d = drifts + first;
    float* const* out = outs + first;
    // Takes groups of four while it can, then one group of three or two, or a single drift: seven
    // drifts run as 4 then 3, five as 4 then 1.
    switch (std::min<std::size_t>(count - first, 4)) {
      case 4:
        process_lanes<4>(d, out, n, random);
        first += 4;
        break;
      case 3:
        process_lanes<3>(d, out, n, random);
        first += 3;
        break;
      case 2:
        process_lanes<2>(d, out, n, random);
        first += 2;
        break;
      default:
        d[0]->run(out[0], 0, n, d[0]->coefficient(), random);
        first += 1;
        break;
    }
  }
}

void Drift::set(ParamId id, float value) noexcept {
  if (id == ParamId::Rate) {
    period_ = period_for_rate(value);
  } else if (id == ParamId::Depth) {
    depth_ = value;
  }
}

void Drift::reset() noexcept {
  current_ = 0.0f;
  // Resetting consumes a draw from the thread's generator.
  target_ = random_target();
}

}  // namespace tonalith
