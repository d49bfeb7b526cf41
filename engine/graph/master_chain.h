// The master chain's own stages: a DC blocker that keeps the sound centred
// on zero, and the dynamics at the end of the chain, a 3:1 compressor with
// make-up gain and a peak limiter that also guards the output against
// non-finite samples.
#pragma once

#include <cstddef>

namespace tonalith {

// A first-order high-pass of one channel with its corner at kCornerHz: it
// removes the constant offset that asymmetric waveforms (a pulse of width w
// has the mean 2w - 1) and the nonlinear stages leave in a sound, and passes
// the lowest generated pitch, 40 Hz, within 0.1 dB.
struct DcBlocker {
  static constexpr float kCornerHz = 5.0f;

  float pole = 0.0f;  // e^(-2 pi corner / rate)
  float gain = 0.0f;  // (1 + pole) / 2: unity gain at the Nyquist frequency
  float last_input = 0.0f;
  float last_output = 0.0f;

  explicit DcBlocker(float sample_rate) noexcept;

  // y = gain * (x - x1) + pole * y1 over n samples in place; the memories
  // carry over between calls.
  void process(float* samples, std::size_t n) noexcept;
  void reset() noexcept { last_input = last_output = 0.0f; }
};

// The 3:1 compressor of one channel, with make-up gain.
struct MasterCompressor {
  float threshold = 0.2f;
  float ratio = 3.0f;
  float makeup = 2.5f;
  float attack_coef = 0.0f;
  float release_coef = 0.0f;
  float envelope = 0.0f;

  explicit MasterCompressor(float sample_rate) noexcept;

  // Compresses n samples in place; the envelope carries over between calls.
  void process(float* samples, std::size_t n) noexcept;
};

// The peak limiter of one channel, the last stage before the output.
struct MasterLimiter {
  float threshold = 0.89f;
  float release_coef = 0.0f;
  float envelope = 0.0f;

  explicit MasterLimiter(float sample_rate) noexcept;

  // Limits n samples in place to [-1, 1]; NaN and infinities become 0.
  void process(float* samples, std::size_t n) noexcept;
};

}  // namespace tonalith
