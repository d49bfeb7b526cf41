// The dynamics stages at the end of the master chain: a 3:1 compressor with
// make-up gain and a peak limiter that also guards the output against
// non-finite samples.
#pragma once

#include <cstddef>

namespace tonalith {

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
