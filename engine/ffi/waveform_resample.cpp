/*
 * Picks evenly spaced samples from a ring buffer's most recent run, oldest first.
 */
#include "engine/ffi/waveform_resample.h"

#include <algorithm>

namespace tonalith::ffi {

void resample_waveform(const float* ring, std::size_t ring_len, std::size_t next, std::size_t count,
                       float* out, std::uint32_t points) {
  const std::size_t c = std::min(ring_len, count);
  if (c == 0 || ring_len == 0) {
    std::fill(out, out + points, 0.0f);
    return;
  }
  const std::size_t w = next % ring_len;
  // The oldest sample sits c places behind the write index. For example, ring_len 8, next 3 and
  // count 5 give oldest 6, so the order read is 6, 7, 0, 1, 2.
  const std::size_t oldest = (ring_len + w - c) % ring_len;
  for (std::uint32_t i = 0; i < points; ++i) {
    const double pos =
        static_cast<double>(c) * static_cast<double>(i) / static_cast<double>(points);
    // The min keeps k below c if the floating-point product rounds up to c.
    const std::size_t k = std::min(c - 1, static_cast<std::size_t>(pos));
    out[i] = ring[(oldest + k) % ring_len];
  }
}

}  // namespace tonalith::ffi
