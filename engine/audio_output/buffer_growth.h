// When live output moves to a larger device buffer. The output starts with
// a small buffer, so that a pause or a change of the sound is heard soon;
// a machine that stalls the sound now and then (a busy virtual machine, a
// desktop under heavy work) makes it grow, one doubling at a time, up to a
// cap. Two underruns within a minute make one step. The stream needs a
// while to settle after it starts or reopens (a fresh sink consumes slowly,
// and the stall that caused a step may still be running), so underruns
// then are not counted: one burst of them grows the buffer once.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace tonalith::audio_output {

class BufferGrowth {
 public:
  // Steady-clock nanoseconds.
  using Clock = std::function<std::int64_t()>;

  static constexpr std::int64_t kWindowNs = 60'000'000'000;  // two underruns within this
  static constexpr std::int64_t kSettleNs = 5'000'000'000;   // ignored after a start or step

  // A stream that has just started with `frames` per buffer and may grow to
  // `cap_frames`.
  BufferGrowth(std::uint32_t frames, std::uint32_t cap_frames, Clock clock);

  // `count` underruns seen since the last call (none is fine). Gives the
  // buffer to reopen with when they make a step, else nothing.
  std::optional<std::uint32_t> on_underruns(std::uint64_t count);

  std::uint32_t frames() const noexcept { return frames_; }

 private:
  std::uint32_t frames_;
  std::uint32_t cap_;
  Clock clock_;
  std::int64_t settled_at_;
  std::optional<std::int64_t> last_underrun_;
};

}  // namespace tonalith::audio_output
