// The level and waveform of live output as they are heard. The device
// callback renders a device buffer ahead of the time it is heard, in
// several engine blocks; each block is published here with the time its
// first frame will be heard, and readers see the latest block that is
// heard by now, so that the picture follows the sound block by block
// whatever the device buffer.
//
// One writer at a time (the device callback, under the engine's lock);
// readers on any thread take no lock and never hold the writer up: they
// copy what they need and start again should a block be published
// meanwhile.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace tonalith::ffi {

class HeardTaps {
 public:
  // The waveform window of the level and waveform rules.
  static constexpr std::size_t kWindow = 4096;
  // Mono samples kept: the window plus what is rendered but not yet heard,
  // up to two of the largest device buffers (32768 frames) ahead.
  static constexpr std::size_t kHistory = 32 * kWindow;
  static constexpr std::size_t kBlocks = 256;

  // Writer: one block of `frames` interleaved stereo frames as the engine
  // wrote it, the engine's level after it, and when its first frame is heard
  // (steady-clock nanoseconds).
  void publish(const float* interleaved, std::size_t frames, float level,
               std::int64_t heard_at) noexcept;

  // Readers, for the time `now` (steady-clock nanoseconds): the level after
  // the latest block heard by then, 0 before any; and `points` values of the
  // most recent mono samples up to the end of that block, oldest first, by
  // the nearest-index rule (zeros before any block).
  float level(std::int64_t now) const noexcept;
  void read_waveform(float* out, std::uint32_t points, std::int64_t now) const noexcept;

 private:
  struct Heard {
    std::uint64_t end = 0;  // frames published up to the end of the block
    float level = 0.0f;
  };
  // The latest block heard by `now` among those whose window is still kept;
  // read between the two loads of `sequence_` by the caller.
  Heard heard_block(std::int64_t now) const noexcept;

  // Odd while the writer changes what follows.
  std::atomic<std::uint64_t> sequence_{0};
  std::atomic<std::uint64_t> frames_{0};
  std::atomic<std::uint64_t> blocks_{0};
  std::array<std::atomic<float>, kHistory> samples_{};
  std::array<std::atomic<std::int64_t>, kBlocks> heard_at_{};
  std::array<std::atomic<std::uint64_t>, kBlocks> end_{};
  std::array<std::atomic<float>, kBlocks> level_{};
};

}  // namespace tonalith::ffi
