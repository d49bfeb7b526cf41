// The level and waveform taps: a ring of the most recent mono output samples
// and a smoothed RMS level of the output, both fed once per block.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tonalith {

// Nearest-index resampling of the c = min(ring_len, count) most recent ring
// samples, oldest first, into `points` entries; zeros when nothing was
// written yet. `next` is the index the next sample goes to.
void resample_waveform(const float* ring, std::size_t ring_len, std::size_t next, std::size_t count,
                       float* out, std::uint32_t points) noexcept;

// What the level and waveform exports read: fed by the engine after every block.
class OutputTaps {
 public:
  static constexpr std::size_t kRingSize = 4096;

  // Feeds frames stereo frames of interleaved output (L0, R0, L1, R1, ...).
  void update(const float* interleaved, std::size_t frames) noexcept;

  // Fills points values with the most recent samples, oldest first,
  // resampled by nearest index; zeros when nothing has been written yet.
  void read_waveform(float* out, std::uint32_t points) const noexcept;

  float level() const { return level_; }
  const std::array<float, kRingSize>& waveform() const { return waveform_; }
  std::size_t waveform_pos() const { return waveform_pos_; }
  std::size_t waveform_count() const { return waveform_count_; }

 private:
  std::array<float, kRingSize> waveform_{};
  std::size_t waveform_pos_ = 0;
  std::size_t waveform_count_ = 0;
  float level_ = 0.0f;
};

}  // namespace tonalith
