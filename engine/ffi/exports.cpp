// The sixteen exported functions. Each one catches everything: no failure
// crosses the C boundary, and a failing path never writes to the caller's
// buffers or cells.
#include "tonalith/tonalith.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ffi/flac_encoder.h"
#include "engine/ffi/live_output.h"
#include "engine/ffi/offline_render.h"
#include "engine/ffi/shared_engine.h"
#include "engine/ffi/utf8.h"
#include "engine/graph/document.h"
#include "engine/graph/random.h"

using tonalith::SoundGraph;
using namespace tonalith::ffi;

namespace {

std::once_flag INIT_AUDIO;

// Status codes; checks run pointers, UTF-8, document, engine, in that order.
constexpr int32_t kOk = 0;
constexpr int32_t kMissing = -1;
constexpr int32_t kNotUtf8 = -2;
constexpr int32_t kNoGraph = -2;
constexpr int32_t kRejected = -3;

bool utf8(const char* text) {
  return is_valid_utf8(std::string_view(text));
}

// Runs work on the engine in the slot while holding its lock; gives absent
// when there is no engine yet.
template <typename Result, typename Work>
Result with_engine(Result absent, Work&& work) {
  const EngineHandle shared = get_engine();
  if (!shared) return absent;
  std::lock_guard lock(shared->mutex);
  return work(shared->engine);
}

// A load in three steps, so that the audio thread never waits for one: the
// engine's values are copied under its lock, the nodes are built without
// it, and the built graph is swapped in under it in constant time. The
// graph it replaces is freed here, after the lock is let go.
int32_t load_without_blocking(std::shared_ptr<const SoundGraph> graph) {
  const EngineHandle shared = get_engine();
  if (!shared) return kMissing;
  tonalith::GraphEngine::LoadContext context;
  {
    std::lock_guard lock(shared->mutex);
    context = shared->engine.load_context();
  }
  std::unique_ptr<tonalith::RuntimeGraph> built = shared->engine.build(std::move(graph), context);
  std::unique_ptr<tonalith::RuntimeGraph> replaced;
  {
    std::lock_guard lock(shared->mutex);
    replaced = shared->engine.install(std::move(built), context);
  }
  return kOk;
}

// Mutation through the document and back, so that it sees exactly what an
// export would show; absent when no graph is stored or the text is rejected.
std::optional<SoundGraph> mutated(const std::shared_ptr<const SoundGraph>& stored,
                                  std::uint64_t seed, float amount) {
  const std::string text = stored ? tonalith::to_json(*stored) : std::string("{}");
  SoundGraph graph;
  if (!tonalith::from_json(text, graph)) return std::nullopt;
  return tonalith::mutate_graph(graph, seed, amount);
}

// A mutation in the same three steps as a load: the stored graph is taken
// under the lock, written, read back, mutated and built without it, and the
// result swapped in under it. Should another call have loaded a graph in
// between, the mutation starts again from that one, so that it never undoes
// the other load; after a few such races it is done with the lock held
// throughout, so that it ends however busy the other callers are.
int32_t mutate_without_blocking(std::uint64_t seed, float amount) {
  constexpr int kAttemptsWithoutLock = 3;
  const EngineHandle shared = get_engine();
  if (!shared) return kMissing;
  tonalith::GraphEngine& engine = shared->engine;
  // Declared before the lock, so that they are freed after it is released.
  std::unique_ptr<tonalith::RuntimeGraph> replaced;
  std::unique_ptr<tonalith::RuntimeGraph> built;
  for (int attempt = 1;; ++attempt) {
    tonalith::GraphEngine::LoadContext context;
    std::shared_ptr<const SoundGraph> stored;
    {
      std::lock_guard lock(shared->mutex);
      context = engine.load_context();
      stored = engine.loaded_graph();
    }
    std::optional<SoundGraph> graph = mutated(stored, seed, amount);
    if (!graph) return kNoGraph;
    built = engine.build(std::make_shared<const SoundGraph>(std::move(*graph)), context);
    std::unique_lock lock(shared->mutex);
    if (engine.loaded_graph() == stored) {
      replaced = engine.install(std::move(built), context);
      return kOk;
    }
    if (attempt < kAttemptsWithoutLock) continue;
    graph = mutated(engine.loaded_graph(), seed, amount);
    if (!graph) return kNoGraph;
    context = engine.load_context();
    replaced = engine.install(
        engine.build(std::make_shared<const SoundGraph>(std::move(*graph)), context), context);
    return kOk;
  }
}

}  // namespace

extern "C" {

int32_t engine_init(void) {
  try {
    const std::uint32_t rate = output_sample_rate();
    EngineHandle shared =
        std::make_shared<SharedEngine>(static_cast<float>(rate), kEngineBlockSize);
    // Sized for live output's blocks here, not on the audio thread's first one.
    shared->engine.reserve_frames(kEngineBlockSize);
    // The previous engine is freed here, or by a later call should the
    // device thread still be rendering it; never on the device thread.
    replace_engine(shared);
    bool start_failed = false;
    std::call_once(INIT_AUDIO, [&] { start_failed = start_audio_stream(rate).has_value(); });
    return start_failed ? 1 : 0;
  } catch (...) {
    // Only creating the engine or its place in the slot can fail here (out
    // of memory), before the slot changes. The previous
    // engine stays in the slot; 1 is the one failure code this call has.
    return 1;
  }
}

int32_t engine_play(void) {
  set_play_flag(true);
  return kOk;
}

int32_t engine_pause(void) {
  set_play_flag(false);
  return kOk;
}

void engine_reset(void) {
  try {
    with_engine(false, [](tonalith::GraphEngine& engine) {
      engine.reset_nodes();
      return true;
    });
  } catch (...) {
  }
}

int32_t engine_load_graph_json(const char* json) {
  if (json == nullptr) return kMissing;
  try {
    if (!utf8(json)) return kNotUtf8;
    SoundGraph graph;
    if (!tonalith::from_json(json, graph)) return kRejected;
    return load_without_blocking(std::make_shared<const SoundGraph>(std::move(graph)));
  } catch (...) {
    return kRejected;
  }
}

char* engine_export_graph(void) {
  try {
    return with_engine<char*>(nullptr, [](tonalith::GraphEngine& engine) -> char* {
      const auto& stored = engine.loaded_graph();
      const std::string text = stored ? tonalith::to_json(*stored) : std::string("{}");
      char* out = static_cast<char*>(std::malloc(text.size() + 1));
      if (out == nullptr) return nullptr;
      std::memcpy(out, text.c_str(), text.size() + 1);
      return out;
    });
  } catch (...) {
    return nullptr;
  }
}

int32_t engine_generate_random(uint64_t seed, uint32_t voices, int32_t open_mode) {
  try {
    // Generated before the engine is looked up, without any lock.
    return load_without_blocking(std::make_shared<const SoundGraph>(
        tonalith::generate_random_graph(seed, voices, open_mode == 1)));
  } catch (...) {
    return kMissing;
  }
}

int32_t engine_mutate(uint64_t seed, float amount) {
  try {
    return mutate_without_blocking(seed, amount);
  } catch (...) {
    return kNoGraph;
  }
}

int32_t engine_set_param(uint32_t node, const char* name, float value) {
  if (name == nullptr) return kMissing;
  try {
    if (!utf8(name)) return kNotUtf8;
    return with_engine(kMissing, [&](tonalith::GraphEngine& engine) {
      if (node < engine.node_count()) engine.set_node_param(node, name, value);
      return kOk;
    });
  } catch (...) {
    return kMissing;
  }
}

int32_t engine_set_global_param(const char* name, float value) {
  if (name == nullptr) return kMissing;
  try {
    if (!utf8(name)) return kNotUtf8;
    // Refused, not clamped: a NaN passes every clamp and would leave the
    // oscillators' phases and the master filters' memories non-finite, so
    // that the sound stayed silent after a valid value until the next load.
    if (!std::isfinite(value)) return kMissing;
    return with_engine(kMissing, [&](tonalith::GraphEngine& engine) {
      engine.set_global_param(name, value);
      return kOk;
    });
  } catch (...) {
    return kMissing;
  }
}

// The level and the waveform are read as they are heard now, without the
// engine's lock: these are the calls the screen makes on every frame.
float engine_get_level(void) {
  const EngineHandle shared = get_engine();
  if (!shared) return 0.0f;
  return shared->heard.level(steady_now_ns());
}

int32_t engine_get_waveform(float* buffer, uint32_t points) {
  if (buffer == nullptr || points == 0) return kMissing;
  const EngineHandle shared = get_engine();
  if (!shared) return kNoGraph;
  shared->heard.read_waveform(buffer, points, steady_now_ns());
  return static_cast<int32_t>(points);
}

int32_t engine_render(float seconds, float* buffer, uint32_t capacity) {
  if (buffer == nullptr || capacity == 0) return kMissing;
  try {
    // The count of floats must fit the int32 result.
    constexpr std::uint64_t kMaxFrames = std::numeric_limits<int32_t>::max() / 2;
    const std::uint64_t frames =
        std::min({std::uint64_t{capacity / 2}, frames_for_seconds(seconds), kMaxFrames});
    std::optional<OfflineRender> render = OfflineRender::from_shared_engine();
    if (!render) return kNoGraph;
    // Straight into the caller's buffer: once the private engine stands,
    // nothing can fail any more.
    float* dst = buffer;
    render->run(frames, [&dst](const float* block, std::size_t n) {
      std::memcpy(dst, block, 2 * n * sizeof(float));
      dst += 2 * n;
      return true;
    });
    return static_cast<int32_t>(2 * frames);
  } catch (...) {
    return kNoGraph;
  }
}

int32_t engine_render_flac(float seconds, uint8_t** out_data, uint32_t* out_len) {
  if (out_data == nullptr || out_len == nullptr) return kMissing;
  try {
    std::optional<OfflineRender> render = OfflineRender::from_shared_engine();
    if (!render) return kNoGraph;
    // Encoded while rendering, block by block: the same stream as encoding
    // the whole rendering afterwards, without holding it in memory.
    FlacStreamEncoder encoder;
    FlacStatus status = encoder.start();
    if (status != FlacStatus::Ok) return static_cast<int32_t>(status);
    render->run(frames_for_seconds(seconds), [&](const float* block, std::size_t n) {
      status = encoder.add(block, n);
      return status == FlacStatus::Ok;
    });
    if (status != FlacStatus::Ok) return static_cast<int32_t>(status);
    std::vector<std::uint8_t> bytes;
    status = encoder.finish(bytes);
    if (status != FlacStatus::Ok) return static_cast<int32_t>(status);
    if (bytes.size() > std::numeric_limits<uint32_t>::max())
      return static_cast<int32_t>(FlacStatus::WritingFailed);
    auto* out = static_cast<uint8_t*>(std::malloc(bytes.size()));
    if (out == nullptr) return static_cast<int32_t>(FlacStatus::WritingFailed);
    std::memcpy(out, bytes.data(), bytes.size());
    *out_data = out;
    *out_len = static_cast<uint32_t>(bytes.size());
    return kOk;
  } catch (...) {
    return static_cast<int32_t>(FlacStatus::EncodingFailed);
  }
}

void free_string(char* text) {
  std::free(text);
}

void free_bytes(uint8_t* data, uint32_t len) {
  if (data == nullptr || len == 0) return;
  std::free(data);
}

}  // extern "C"
