// Offline rendering: the sound loaded in the shared engine, rendered from
// its start on a private 48 kHz engine, with the last frames faded out.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/graph/engine.h"

namespace tonalith::ffi {

inline constexpr float kOfflineSampleRate = 48000.0f;
inline constexpr std::size_t kFadeFrames = 2400;

// Frames of a request: seconds x 48000 in single precision, truncated
// towards zero; negative or NaN gives 0, beyond the range the largest value.
std::uint64_t frames_for_seconds(float seconds) noexcept;

// A private engine built from a copy of the shared engine's stored graph and
// global values. The shared engine's lock is held only while copying.
class OfflineRender {
 public:
  // Nothing when there is no engine or it has no stored graph.
  static std::optional<OfflineRender> from_shared_engine();

  // Renders `frames` frames in blocks of at most 512, fading the last
  // min(frames, 2400) of them, and hands each block of interleaved stereo
  // floats to `sink(const float* samples, std::size_t frames)`, which
  // returns false to stop early.
  template <typename Sink>
  void run(std::uint64_t frames, Sink&& sink);

 private:
  OfflineRender(const SoundGraph& graph, const GlobalParams& globals);
  std::unique_ptr<GraphEngine> engine_;
};

// Fades `count` frames that start at frame `first` of a rendering of `total`
// frames: frame total - m + i (m = min(total, 2400)) is scaled by 1 - i / m.
void apply_fade(float* interleaved, std::uint64_t first, std::size_t count,
                std::uint64_t total) noexcept;

template <typename Sink>
void OfflineRender::run(std::uint64_t frames, Sink&& sink) {
  constexpr std::size_t kBlock = 512;
  float work[2 * kBlock] = {};
  std::uint64_t done = 0;
  while (done < frames) {
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(kBlock, frames - done));
    engine_->process(work, 2 * n);
    apply_fade(work, done, n, frames);
    if (!sink(static_cast<const float*>(work), n)) return;
    done += n;
  }
}

}  // namespace tonalith::ffi
