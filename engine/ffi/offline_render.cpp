/*
 * Turns request durations into frame counts, applies a linear fade across the final frames of a
 * render, and builds a private offline engine from a copy of the shared engine's graph and
 * globals.
 */
#include "engine/ffi/offline_render.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>

#include "engine/ffi/shared_engine.h"

namespace tonalith::ffi {

std::uint64_t frames_for_seconds(float seconds) noexcept {
  const float product = seconds * kOfflineSampleRate;
  // NaN fails every comparison, so the negated test also catches it.
  if (!(product > 0.0f)) return 0;  // negative, zero or NaN
  // 2^64 is exactly representable; anything at or above it saturates.
  if (product >= 18446744073709551616.0f) return std::numeric_limits<std::uint64_t>::max();
  // Example: 1.5 seconds gives 72000 frames.
  return static_cast<std::uint64_t>(product);
}

void apply_fade(float* interleaved, std::uint64_t first, std::size_t count,
                std::uint64_t total) noexcept {
  const std::uint64_t m = std::min<std::uint64_t>(total, kFadeFrames);
  // A render shorter than kFadeFrames has m equal to total, so the whole of it fades.
  const std::uint64_t fade_start = total - m;
  for (std::size_t j = 0; j < count; ++j) {
    const std::uint64_t f = first + j;
    if (f < fade_start) continue;
    // Example: total 10000 gives fade_start 7600; frame 7600 keeps gain 1, frame 9999 gets 1/2400,
    // not quite silence.
    const float gain = 1.0f - static_cast<float>(f - fade_start) / static_cast<float>(m);
    interleaved[2 * j] *= gain;
    interleaved[2 * j + 1] *= gain;
  }
}

OfflineRender::OfflineRender(const SoundGraph& graph, const GlobalParams& globals)
    : engine_(std::make_unique<GraphEngine>(kOfflineSampleRate, kEngineBlockSize)) {
  engine_->load_graph(graph);
  engine_->set_global_params(globals);
}

std::optional<OfflineRender> OfflineRender::from_shared_engine() {
  const EngineHandle shared = get_engine();
  if (!shared) return std::nullopt;
  std::optional<SoundGraph> graph;
  GlobalParams globals;
  {
    std::lock_guard lock(shared->mutex);
    if (!shared->engine.loaded_graph()) return std::nullopt;
    graph = *shared->engine.loaded_graph();
    globals = shared->engine.global_params();
  }
  // The private engine loads the graph after the lock is released, so the shared engine is not
  // held up meanwhile.
  return OfflineRender(*graph, globals);
}

}  // namespace tonalith::ffi
