// The float-to-16-bit rule shared by FLAC encoding.
#pragma once

#include <cmath>
#include <cstdint>

namespace tonalith::ffi {

// Clamp to [-1, 1], scale by 32767 in single precision, round halves away
// from zero. NaN (never produced by the master chain) maps to silence rather
// than to an undefined conversion.
inline std::int32_t to_pcm16(float x) {
  if (std::isnan(x)) return 0;
  if (x < -1.0f) x = -1.0f;
  if (x > 1.0f) x = 1.0f;
  const float scaled = x * 32767.0f;
  return static_cast<std::int32_t>(std::round(scaled));
}

}  // namespace tonalith::ffi
