#include "engine/ffi/live_output.h"

#include <algorithm>
#include <atomic>
#include <chrono>

#include "engine/audio_output/audio_output.h"
#include "engine/ffi/shared_engine.h"

namespace tonalith::ffi {
namespace {

// The running stream's rate, 0 while there is none.
std::atomic<std::uint32_t> g_stream_rate{0};

}  // namespace

void fill_device_buffer(float* samples, std::size_t count, std::int64_t heard_at) noexcept {
  // The flag's mutex is released before the engine's is taken.
  if (!is_playing()) {
    std::fill(samples, samples + count, 0.0f);
    return;
  }
  // Never the last holder of an engine: one replaced meanwhile stays retired
  // in the slot, so that the callback never frees it.
  const EngineHandle shared = get_output_engine();
  if (!shared) {
    // Playing before any engine exists cannot reach a started stream, but a
    // device buffer must still be filled.
    std::fill(samples, samples + count, 0.0f);
    return;
  }
  // Blocks of the engine's own size, so that the sound (its control
  // modulation and level smoothing step once per block) and the taps do not
  // depend on the device buffer. The lock is taken per block: a call from
  // the application waits for one block at most.
  const double ns_per_frame = 1e9 / static_cast<double>(shared->engine.sample_rate());
  const std::size_t frames = count / 2;
  std::size_t done = 0;
  do {
    const std::size_t block = std::min(kEngineBlockSize, frames - done);
    float* out = samples + 2 * done;
    const std::int64_t block_heard_at =
        heard_at + static_cast<std::int64_t>(static_cast<double>(done) * ns_per_frame);
    std::lock_guard lock(shared->mutex);
    shared->engine.process(out, 2 * block);
    shared->heard.publish(out, block, shared->engine.level(), block_heard_at);
    done += block;
  } while (done < frames);
}

void fill_device_buffer(float* samples, std::size_t count) noexcept {
  // The steady clock's start lies before any time a reader asks about.
  fill_device_buffer(samples, count, 0);
}

void set_play_flag(bool playing) noexcept {
  // The flag first: once the stream follows, what it asks for is rendered
  // by the new state.
  set_playing(playing);
  audio_output::follow_play_flag(playing);
}

std::int64_t steady_now_ns() noexcept {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::uint32_t output_sample_rate() noexcept {
  // A running stream keeps the rate it was opened with, even when the default
  // device changes later; engines must match what is heard.
  if (const std::uint32_t running = g_stream_rate.load(std::memory_order_acquire); running != 0)
    return running;
  try {
    return audio_output::default_output_rate().value_or(48000);
  } catch (...) {
    return 48000;
  }
}

std::optional<std::string> start_audio_stream(std::uint32_t sample_rate) noexcept {
  try {
    std::optional<std::string> failure =
        audio_output::start_output_stream(sample_rate, &fill_device_buffer);
    if (!failure) g_stream_rate.store(sample_rate, std::memory_order_release);
    return failure;
  } catch (...) {
    return std::string("无法创建音频流: internal error");
  }
}

}  // namespace tonalith::ffi
