#pragma once

#include <cstddef>
#include <cstdint>

namespace tonalith::ffi {

// Nearest-index resampling of the c = min(ring_len, count) most recent ring
// samples, oldest first, into `points` entries; zeros when nothing was
// written yet. `next` is the index the next sample goes to.
void resample_waveform(const float* ring, std::size_t ring_len, std::size_t next, std::size_t count,
                       float* out, std::uint32_t points);

}  // namespace tonalith::ffi
