// When live output through a sound server grows its buffer. The server
// tells of every underflow of the stream; the first one makes the buffer
// grow by doublings, up to a cap: at least one, and as many as it takes to
// hold twice the stall that caused it, so that the next stall of that
// length, or a little longer, passes. The stall is the longest wait
// between two of the server's
// requests for data shortly before the underflow, or since the last
// request: the player's thread was held up, or the server did not pass its
// requests on. Underflows within a second after a step belong to the same
// stall (the stream runs dry again while it refills) and make no further
// step.
#pragma once

#include <cstdint>
#include <optional>

namespace tonalith::audio_output {

class StallGrowth {
 public:
  static constexpr std::int64_t kSameStallNs = 1'000'000'000;
  // How long a wait between requests counts as the latest stall.
  static constexpr std::int64_t kRecentNs = 500'000'000;

  // A stream of `frames` frames at `sample_rate` that may grow to
  // `cap_frames`.
  StallGrowth(std::uint32_t frames, std::uint32_t cap_frames, std::uint32_t sample_rate) noexcept;

  // The server asked for data at `now` (steady-clock nanoseconds).
  void on_request(std::int64_t now) noexcept;

  // The server reported an underflow at `now`. Gives the buffer to ask for
  // when this makes a step, else nothing.
  std::optional<std::uint32_t> on_underflow(std::int64_t now) noexcept;

  // What the server granted for the step asked for; no more than the
  // buffer there was means the step was refused, and the next underflow
  // outside this stall tries again.
  void on_granted(std::uint32_t frames) noexcept;

  // The stream was corked, or starts again: the wait since the last
  // request is no stall.
  void forget_requests() noexcept;

  std::uint32_t frames() const noexcept { return frames_; }

 private:
  std::uint32_t frames_;
  std::uint32_t cap_;
  double frames_per_ns_;
  std::optional<std::int64_t> last_request_;
  std::int64_t longest_wait_ = 0;
  std::int64_t longest_wait_at_ = 0;
  std::optional<std::int64_t> last_step_;
};

}  // namespace tonalith::audio_output
