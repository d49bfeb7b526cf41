// When the frames of a running output stream will be heard, on the steady
// clock. The device asks for each buffer some time before it plays it, and
// on a busy machine that request comes late now and then; the earliest
// requests show the device's real pace. The clock therefore follows the
// earliest of them, and creeps later slowly (a thousandth of the time that
// passes) so that it keeps up with a device whose clock runs a little slow.
// A request so late that the device must have run dry before its frames
// came is an underrun, and the device plays on from this request, so the
// clock starts again from it. A sound server asks for more once it holds
// about half a buffer, plus what the sink holds (about a quarter), so a
// request three quarters of a buffer late finds nothing left.
#pragma once

#include <cstdint>

namespace tonalith::audio_output {

class StreamClock {
 public:
  // `rate` frames per second; every frame is heard `latency_ns` after the
  // device has asked for it at its real pace.
  StreamClock(double rate, std::int64_t latency_ns) noexcept
      : ns_per_frame_(1e9 / rate), latency_ns_(latency_ns) {}

  // A buffer of `frames` frames asked for at `now` (steady-clock ns); gives
  // the time its first frame will be heard.
  std::int64_t on_buffer(std::int64_t now, std::uint64_t frames) noexcept {
    const std::int64_t offset = frame_ns(frames_);
    const std::int64_t anchor = now - offset;
    if (!started_ || anchor < anchor_) {
      anchor_ = anchor;
    } else if (anchor - anchor_ >= latency_ns_ / 4 * 3) {
      anchor_ = anchor;
      ++underruns_;
    } else {
      const std::int64_t creep = (now - last_) / 1000;
      if (anchor_ + creep < anchor)
        anchor_ += creep;
      else
        anchor_ = anchor;
    }
    started_ = true;
    last_ = now;
    frames_ += frames;
    return anchor_ + offset + latency_ns_;
  }

  // Underruns seen so far.
  std::uint64_t underruns() const noexcept { return underruns_; }

 private:
  std::int64_t frame_ns(std::uint64_t frames) const noexcept {
    return static_cast<std::int64_t>(static_cast<double>(frames) * ns_per_frame_);
  }

  double ns_per_frame_;
  std::int64_t latency_ns_;
  bool started_ = false;
  std::int64_t anchor_ = 0;  // when frame 0 was asked for, at the device's pace
  std::int64_t last_ = 0;
  std::uint64_t frames_ = 0;
  std::uint64_t underruns_ = 0;
};

}  // namespace tonalith::audio_output
