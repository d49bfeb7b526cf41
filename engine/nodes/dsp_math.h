// Single-precision helpers shared by the nodes.
#pragma once

#include <cmath>
#include <cstddef>
#include <limits>

namespace tonalith::dsp {

inline constexpr float kTwoPi = 6.2831855f;
inline constexpr float kPi = 3.1415927f;

// The highest filter cutoff or modulated frequency, as a share of the
// sample rate: just below the Nyquist frequency.
inline constexpr float kMaxFrequencyShare = 0.49f;

// Below lo gives lo, above hi gives hi; anything else, NaN included, passes.
constexpr float clamp(float v, float lo, float hi) noexcept {
  return v < lo ? lo : (v > hi ? hi : v);
}

// A NaN argument yields the other one.
inline float max(float v, float m) noexcept {
  return std::fmax(v, m);
}
inline float min(float v, float m) noexcept {
  return std::fmin(v, m);
}

// Truncating float-to-count conversion that saturates instead of being
// undefined: NaN and negatives give 0.
inline std::size_t to_count(float v) noexcept {
  if (!(v > 0.0f)) return 0;
  if (v >= static_cast<float>(std::numeric_limits<std::size_t>::max())) {
    return std::numeric_limits<std::size_t>::max();
  }
  return static_cast<std::size_t>(v);
}

// Advances a phase in cycles, wrapping once when it reaches 1.
constexpr float advance_phase(float p, float increment) noexcept {
  p += increment;
  if (p >= 1.0f) p -= 1.0f;
  return p;
}

}  // namespace tonalith::dsp
