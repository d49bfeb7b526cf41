#include "engine/ffi/offline_render.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>

#include "engine/ffi/shared_engine.h"

namespace tonalith::ffi {

std::uint64_t frames_for_seconds(float seconds) noexcept {
  const float product = seconds * kOfflineSampleRate;
  if (!(product > 0.0f)) return 0;  // negative, zero or NaN
  // 2^64 is exactly representable; anything at or above it saturates.
  if (product >= 18446744073709551616.0f) return std::numeric_limits<std::uint64_t>::max();
  return static_cast<std::uint64_t>(product);
}

void apply_fade(float* interleaved, std::uint64_t first, std::size_t count,
                std::uint64_t total) noexcept {
  const std::uint64_t m = std::min<std::uint64_t>(total, kFadeFrames);
  const std::uint64_t fade_start = total - m;
  for (std::size_t j = 0; j < count; ++j) {
    const std::uint64_t f = first + j;
    if (f < fade_start) continue;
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
  return OfflineRender(*graph, globals);
}

std::optional<std::vector<float>> offline_render(std::uint64_t frames) {
  std::optional<OfflineRender> render = OfflineRender::from_shared_engine();
  if (!render) return std::nullopt;
  if (frames > std::numeric_limits<std::size_t>::max() / (2 * sizeof(float)))
    throw std::bad_alloc();
  std::vector<float> out(2 * static_cast<std::size_t>(frames), 0.0f);
  float* dst = out.data();
  render->run(frames, [&dst](const float* block, std::size_t n) {
    std::memcpy(dst, block, 2 * n * sizeof(float));
    dst += 2 * n;
    return true;
  });
  return out;
}

}  // namespace tonalith::ffi
