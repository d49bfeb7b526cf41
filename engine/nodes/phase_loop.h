// The running phase of the periodic nodes (oscillator, LFO, FM voice): one
// value per sample from the phase in cycles, which then advances by the
// block's increment and wraps once at 1.
#pragma once

#include <cstddef>

#include "engine/nodes/dsp_math.h"
#include "engine/nodes/vector_math.h"

namespace tonalith::dsp {

// Writes wave(p) for each of n samples from phase on; returns the phase
// after them. One loop per wave, so that the wave is not chosen per sample.
template <typename Wave>
inline float render_phases(float phase, float increment, float* out, std::size_t n,
                           Wave wave) noexcept {
  for (std::size_t i = 0; i < n; ++i) {
    out[i] = wave(phase);
    phase = advance_phase(phase, increment);
  }
  return phase;
}

// gain * sin(2 pi p) for each of n samples: the angles first, then the sines
// of the whole block in SIMD lanes, then the gain.
inline float render_sine(float phase, float increment, float gain, float* out,
                         std::size_t n) noexcept {
  phase = render_phases(phase, increment, out, n, [](float p) { return kTwoPi * p; });
  vmath::sin_block(out, out, n);
  for (std::size_t i = 0; i < n; ++i) out[i] = gain * out[i];
  return phase;
}

}  // namespace tonalith::dsp
