/*
 * Produces periodic waves and noise that ignore their input. Oscillator turns its running phase
 * into one of five waveforms scaled by amplitude, through the shared phase loop. NoiseGenerator
 * draws white values from the thread's generator and either emits them or filters them into pink
 * or brown noise, keeping the filter state across blocks.
 */
#include "engine/nodes/oscillator.h"

#include <cmath>

#include "engine/nodes/dsp_math.h"
#include "engine/nodes/phase_loop.h"
#include "engine/nodes/thread_random.h"
#include "engine/nodes/vector_math.h"

namespace tonalith {

Oscillator::Oscillator(float sample_rate, OscillatorType type, float frequency)
    : waveform_(type.wave),
      pulse_width_(type.width),
      frequency_(frequency),
      sample_rate_(sample_rate) {}

void Oscillator::process(const float*, float* out, std::size_t n) noexcept {
  using Wave = OscillatorType::Wave;
  // Cycles per sample, e.g. 440 Hz at 48000 Hz gives about 0.00917.
  const float increment = frequency_ / sample_rate_;
  const float amplitude = amplitude_;
  const auto run = [&](auto wave) {
    phase_ =
        dsp::render_phases(phase_, increment, out, n, [&](float p) { return amplitude * wave(p); });
  };
  // The two-level waves write their sign first and are scaled in a second
  // pass: folded into one expression, amplitude * (+-1) may be compiled to a
  // sign flip of the amplitude, which would pass a subnormal amplitude that
  // the engine's flush-to-zero mode turns into silence.
  const auto two_level = [&](float threshold) {
    phase_ = dsp::render_phases(phase_, increment, out, n,
                                [threshold](float p) { return p < threshold ? 1.0f : -1.0f; });
    for (std::size_t i = 0; i < n; ++i) out[i] = amplitude * out[i];
  };
  switch (waveform_) {
    case Wave::Sine:
      phase_ = dsp::render_sine(phase_, increment, amplitude, out, n);
      break;
    case Wave::Square:
      two_level(0.5f);
      break;
    case Wave::Saw:
      // Rises from -1 at phase 0 through 0 at 0.5 towards 1.
      run([](float p) { return 2.0f * p - 1.0f; });
      break;
    case Wave::Triangle:
      run([](float p) { return 4.0f * std::fabs(p - 0.5f) - 1.0f; });
      break;
    case Wave::Pulse:
      // The width is the high share of the cycle: 0.25 gives +1 for the first quarter and -1 for
      // the rest.
      two_level(pulse_width_);
      break;
    default:
      run([](float) { return 0.0f; });
      break;
  }
}

void Oscillator::set(ParamId id, float value) noexcept {
  if (id == ParamId::Frequency) {
    frequency_ = value;
  } else if (id == ParamId::Amplitude) {
    amplitude_ = value;
  }
}

void Oscillator::reset() noexcept {
  phase_ = 0.0f;
}

NoiseGenerator::NoiseGenerator(NoiseType type) : noise_type_(type) {}

void NoiseGenerator::process(const float*, float* out, std::size_t n) noexcept {
  // The generator and the filter state stay in locals for the block, one
  // loop per noise type.
  ThreadRandom random = ThreadRandom::for_this_thread();
  const float amplitude = amplitude_;
  switch (noise_type_) {
    case NoiseType::Pink: {
      std::array<float, 7> b = pink_;
      for (std::size_t i = 0; i < n; ++i) {
        const float white = 2.0f * random.uniform() - 1.0f;
        b[0] = 0.99886f * b[0] + 0.0555179f * white;
        b[1] = 0.99332f * b[1] + 0.0750759f * white;
        b[2] = 0.969f * b[2] + 0.153852f * white;
        b[3] = 0.8665f * b[3] + 0.3104856f * white;
        b[4] = 0.55f * b[4] + 0.5329522f * white;
        b[5] = -0.7616f * b[5] - 0.016898f * white;
        // b[6] still holds the previous sample's term here; it is refreshed only after v is
        // formed.
        const float v = 0.11f * (b[0] + b[1] + b[2] + b[3] + b[4] + b[5] + b[6] + 0.5362f * white);
        b[6] = 0.115926f * white;
        out[i] = amplitude * v;
      }
      pink_ = b;
      break;
    }
    case NoiseType::Brown: {
      float brown = brown_;
      for (std::size_t i = 0; i < n; ++i) {
        const float white = 2.0f * random.uniform() - 1.0f;
        // A random walk that adds 0.02 times each white value and is held within [-1, 1]; the
        // output scales it by 3.5.
        brown = dsp::clamp(brown + 0.02f * white, -1.0f, 1.0f);
        out[i] = amplitude * (3.5f * brown);
      }
      brown_ = brown;
      break;
    }
    case NoiseType::White:
    default:
      for (std::size_t i = 0; i < n; ++i) out[i] = amplitude * (2.0f * random.uniform() - 1.0f);
      break;
  }
  ThreadRandom::for_this_thread() = random;
}

void NoiseGenerator::set(ParamId id, float value) noexcept {
  if (id == ParamId::Amplitude) amplitude_ = value;
}

void NoiseGenerator::reset() noexcept {
  // Clears the filter states only; the thread's generator keeps its position.
  pink_.fill(0.0f);
  brown_ = 0.0f;
}

}  // namespace tonalith
