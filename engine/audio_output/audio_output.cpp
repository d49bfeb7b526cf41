#include "engine/audio_output/audio_output.h"

#include <SDL2/SDL.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/audio_output/stream_clock.h"
#include "engine/audio_output/thread_priority.h"

namespace tonalith::audio_output {
namespace {

// What the device buffer must ride out: on a busy machine, and above all in
// a virtual machine whose host sets its processors aside, even a real-time
// thread is now and then held up for about 100 ms. A sound server splits
// the buffer asked for between its queue of the player's data and the
// device, and 160 ms (8192 frames at 48 kHz) keeps about 150 ms in the two
// together at their lowest point. A player with no live input can afford the
// latency; the engine still renders in its own small blocks, and the level
// and waveform follow those.
constexpr double kBufferSeconds = 0.160;

std::once_flag g_sdl_once;
bool g_sdl_ready = false;

// SDL's audio and event subsystems, started once for the process. Signal
// handlers stay the host application's.
bool ensure_sdl() {
  std::call_once(g_sdl_once, [] {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    g_sdl_ready = SDL_InitSubSystem(SDL_INIT_AUDIO | SDL_INIT_EVENTS) == 0;
    if (g_sdl_ready) {
      // Only removals matter; keep the queue from filling with anything else.
      SDL_EventState(SDL_AUDIODEVICEADDED, SDL_IGNORE);
    }
  });
  return g_sdl_ready;
}

std::string sdl_error() {
  const char* e = SDL_GetError();
  return (e != nullptr && *e != '\0') ? std::string(e) : std::string("unknown error");
}

std::atomic<FillCallback> g_fill{nullptr};
std::atomic<std::uint32_t> g_buffer_frames{0};

// The device thread's id, once it has run (0 before).
std::atomic<pid_t> g_device_thread{0};
// Set before the stream starts; only the device thread uses it afterwards.
std::optional<StreamClock> g_clock;

std::int64_t steady_now() noexcept {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void sdl_callback(void* /*userdata*/, Uint8* stream, int len) {
  if (g_device_thread.load(std::memory_order_relaxed) == 0)
    g_device_thread.store(gettid(), std::memory_order_release);
  const FillCallback fill = g_fill.load(std::memory_order_acquire);
  const std::size_t count = len > 0 ? static_cast<std::size_t>(len) / sizeof(float) : 0;
  const std::int64_t heard_at = g_clock->on_buffer(steady_now(), count / 2);
  fill(reinterpret_cast<float*>(stream), count, heard_at);
}

void report_stream_error(const std::string& description) {
  std::string line = "音频输出错误: " + description + "\n";
  std::fputs(line.c_str(), stderr);
  std::fflush(stderr);
}

// SDL posts device removal as an event; nobody else pumps events in the
// engine's process on its behalf, so a thread of ours watches for it. It
// also raises the device thread once that has run, so that the device
// thread itself never waits for that or writes the line that tells of it.
void watch_device(SDL_AudioDeviceID device) {
  bool raised = false;
  for (;;) {
    SDL_Delay(100);
    if (!raised) {
      if (const pid_t thread = g_device_thread.load(std::memory_order_acquire); thread != 0) {
        const std::string line = raise_thread_priority(thread) + "\n";
        std::fputs(line.c_str(), stderr);
        std::fflush(stderr);
        raised = true;
      }
    }
    SDL_PumpEvents();
    SDL_Event events[16];
    int got;
    bool lost = false;
    while ((got = SDL_PeepEvents(events, 16, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT)) > 0) {
      for (int i = 0; i < got; ++i) {
        if (events[i].type == SDL_AUDIODEVICEREMOVED && events[i].adevice.iscapture == 0 &&
            events[i].adevice.which == device) {
          lost = true;
        }
      }
    }
    if (lost) {
      SDL_PauseAudioDevice(device, 1);
      report_stream_error(
          "The requested device is no longer available (it has been unplugged or the sound server "
          "went away).");
      return;  // paused for good; nothing more to watch
    }
  }
}

}  // namespace

std::optional<std::uint32_t> default_output_rate() {
  if (!ensure_sdl()) return std::nullopt;
  char* name = nullptr;
  SDL_AudioSpec format{};
  if (SDL_GetDefaultAudioInfo(&name, &format, 0) != 0) return std::nullopt;
  SDL_free(name);
  if (format.freq <= 0) return std::nullopt;
  return static_cast<std::uint32_t>(format.freq);
}

std::uint32_t requested_buffer_frames(std::uint32_t sample_rate) noexcept {
  // A power of two, as devices prefer, and no more than SDL can take.
  const double wanted = kBufferSeconds * sample_rate;
  std::uint32_t frames = 256;
  while (frames < wanted && frames < 32768) frames *= 2;
  return frames;
}

std::optional<std::string> start_output_stream(std::uint32_t sample_rate, FillCallback fill) {
  if (!ensure_sdl()) return std::string("没有可用的音频输出设备");
  if (SDL_GetNumAudioDevices(0) <= 0 && !default_output_rate()) {
    return std::string("没有可用的音频输出设备");
  }
  g_fill.store(fill, std::memory_order_release);

  SDL_AudioSpec want{};
  want.freq = static_cast<int>(sample_rate);
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  // SDL cannot ask the device for its default buffer (given 0 it guesses);
  // the size asked for is ours. The level and waveform the screen shows
  // follow the engine's blocks, not the device buffers.
  want.samples = static_cast<Uint16>(requested_buffer_frames(sample_rate));
  want.callback = sdl_callback;
  SDL_AudioSpec have{};
  const SDL_AudioDeviceID device =
      SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
  if (device == 0) return "无法创建音频流: " + sdl_error();
  // Each buffer is heard about one buffer after the device asks for it:
  // the server keeps about that much queued ahead of what plays.
  const double rate = have.freq > 0 ? have.freq : sample_rate;
  g_clock.emplace(rate, static_cast<std::int64_t>(1e9 * have.samples / rate));

  SDL_PauseAudioDevice(device, 0);
  if (SDL_GetAudioDeviceStatus(device) != SDL_AUDIO_PLAYING) {
    std::string text = "无法启动音频流: " + sdl_error();
    SDL_CloseAudioDevice(device);
    return text;
  }
  g_buffer_frames.store(have.samples, std::memory_order_release);
  try {
    std::thread(watch_device, device).detach();
  } catch (...) {
    // Without the watcher the stream still plays; only a device loss goes unreported.
  }
  return std::nullopt;
}

std::uint32_t running_buffer_frames() noexcept {
  return g_buffer_frames.load(std::memory_order_acquire);
}

}  // namespace tonalith::audio_output
