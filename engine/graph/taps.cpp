/*
 * Feeds the taps once per block and reads them back. Each stereo frame is averaged to mono into a
 * ring that wraps, and the block's RMS moves a smoothed level. Reading resamples the most recent
 * ring samples, oldest first.
 */
#include "engine/graph/taps.h"

#include <algorithm>
#include <cmath>

namespace tonalith {

void OutputTaps::update(const float* interleaved, std::size_t frames) noexcept {
  float sum_of_squares = 0.0f;
  for (std::size_t i = 0; i < frames; ++i) {
    const float m = (interleaved[2 * i] + interleaved[2 * i + 1]) * 0.5f;
    waveform_[waveform_pos_] = m;
    if (++waveform_pos_ == kRingSize) waveform_pos_ = 0;
    sum_of_squares += m * m;
  }
  // The count saturates at the ring size, so after a wrap the whole ring holds valid history.
  waveform_count_ = std::min(kRingSize, waveform_count_ + frames);
  const float rms =
      std::sqrt(sum_of_squares / static_cast<float>(std::max<std::size_t>(frames, 1)));
  // Fast attack, slow release; one step per block whatever its length.
  const float k = rms > level_ ? 0.5f : 0.06f;
  level_ = level_ + (rms - level_) * k;
}

void resample_waveform(const float* ring, std::size_t ring_len, std::size_t next, std::size_t count,
                       float* out, std::uint32_t points) noexcept {
  const std::size_t c = std::min(ring_len, count);
  if (c == 0) {
    std::fill(out, out + points, 0.0f);
    return;
  }
  const std::size_t w = next % ring_len;
  // Example: with a ring of 4096, next = 10 and c = 20, the oldest sample is at (4096 + 10 - 20) %
  // 4096 = 4086.
  const std::size_t oldest = (ring_len + w - c) % ring_len;
  for (std::uint32_t i = 0; i < points; ++i) {
    // Example: with c = 20 and 8 points, the positions are multiples of 2.5, giving the indices 0,
    // 2, 5, 7, 10, 12, 15 and 17. When points exceed c, samples repeat.
    const double position =
        static_cast<double>(c) * static_cast<double>(i) / static_cast<double>(points);
    const std::size_t k = std::min(c - 1, static_cast<std::size_t>(position));
    out[i] = ring[(oldest + k) % ring_len];
  }
}

void OutputTaps::read_waveform(float* out, std::uint32_t points) const noexcept {
  resample_waveform(waveform_.data(), kRingSize, waveform_pos_, waveform_count_, out, points);
}

}  // namespace tonalith
