/*
 * Doubles the buffer, up to the cap, when underruns come close together: several in one report, or
 * two reports within kWindowNs; reports inside a settle period are dropped and not remembered.
 */
#include "engine/audio_output/buffer_growth.h"

#include <algorithm>
#include <utility>

namespace tonalith::audio_output {

BufferGrowth::BufferGrowth(std::uint32_t frames, std::uint32_t cap_frames, Clock clock)
    : frames_(frames),
      cap_(cap_frames),
      clock_(std::move(clock)),
      settled_at_(clock_() + kSettleNs) {}

std::optional<std::uint32_t> BufferGrowth::on_underruns(std::uint64_t count) {
  if (count == 0 || frames_ >= cap_) return std::nullopt;
  const std::int64_t now = clock_();
  if (now < settled_at_) return std::nullopt;
  const bool close_together = count >= 2 || (last_underrun_ && now - *last_underrun_ <= kWindowNs);
  if (!close_together) {
    last_underrun_ = now;
    return std::nullopt;
  }
  // With a cap of 8192, 2048 becomes 4096; the step clears the pairing and starts a new settle
  // period.
  frames_ = std::min(cap_, 2 * frames_);
  last_underrun_.reset();
  settled_at_ = now + kSettleNs;
  return frames_;
}

}  // namespace tonalith::audio_output
