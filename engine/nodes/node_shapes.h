// The fixed shapes a node is built with: oscillator waveforms, noise
// colours, filter types and LFO shapes. The graph model carries them as the
// payloads of its node kinds; the nodes only need these, never the model.
#pragma once

#include <cstdint>

namespace tonalith {

enum class NoiseType : std::uint8_t { White, Pink, Brown };
enum class FilterType : std::uint8_t { LowPass, HighPass };
// Not the order of the oscillator waveforms.
enum class LfoShape : std::uint8_t { Sine, Triangle, Square, Saw };

// An oscillator's waveform, with its width for a pulse.
struct OscillatorType {
  enum class Wave : std::uint8_t { Sine, Square, Saw, Triangle, Pulse };
  Wave wave = Wave::Sine;
  float width = 0.0f;  // pulse width, meaningful only for Pulse

  static OscillatorType pulse(float w) { return {Wave::Pulse, w}; }
  friend bool operator==(const OscillatorType& a, const OscillatorType& b) {
    return a.wave == b.wave && (a.wave != Wave::Pulse || a.width == b.width);
  }
};

}  // namespace tonalith
