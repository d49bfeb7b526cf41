/*
 * Turns the server's request times and underflow reports into buffer sizes to ask for: on_request
 * keeps the last request and the longest recent gap between requests, on_underflow sizes one step
 * from both, and on_granted adopts what the server gave.
 */
#include "engine/audio_output/stall_growth.h"

#include <algorithm>

namespace tonalith::audio_output {

StallGrowth::StallGrowth(std::uint32_t frames, std::uint32_t cap_frames,
                         std::uint32_t sample_rate) noexcept
    : frames_(frames), cap_(cap_frames), frames_per_ns_(sample_rate / 1e9) {}

void StallGrowth::on_request(std::int64_t now) noexcept {
  if (last_request_) {
    const std::int64_t wait = now - *last_request_;
    // A longer wait replaces the kept one, and a kept wait older than kRecentNs gives way to any
    // new one.
    if (wait >= longest_wait_ || now - longest_wait_at_ > kRecentNs) {
      longest_wait_ = wait;
      longest_wait_at_ = now;
    }
  }
  last_request_ = now;
}

std::optional<std::uint32_t> StallGrowth::on_underflow(std::int64_t now) noexcept {
  if (frames_ >= cap_) return std::nullopt;
  if (last_step_ && now - *last_step_ < kSameStallNs) return std::nullopt;
  std::int64_t stall = last_request_ ? now - *last_request_ : 0;
  if (now - longest_wait_at_ <= kRecentNs) stall = std::max(stall, longest_wait_);
  // The stall seen is a lower bound: the next one may well be longer.
  const double wanted_frames = 2.0 * static_cast<double>(stall) * frames_per_ns_;
  // At 48000 Hz, 1024 frames, cap 8192 and a 50 ms stall, 4800 frames are wanted: 2048, then 4096,
  // then 8192.
  std::uint32_t grown = std::min(cap_, 2 * frames_);
  while (grown < cap_ && grown < wanted_frames) grown = std::min(cap_, 2 * grown);
  last_step_ = now;
  return grown;
}

void StallGrowth::on_granted(std::uint32_t frames) noexcept {
  if (frames > frames_) frames_ = frames;
}

void StallGrowth::forget_requests() noexcept {
  last_request_.reset();
  longest_wait_ = 0;
}

}  // namespace tonalith::audio_output
