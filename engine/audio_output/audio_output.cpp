#include "engine/audio_output/audio_output.h"

#include <SDL2/SDL.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>

namespace tonalith::audio_output {
namespace {

constexpr Uint16 kRequestedBufferFrames = 512;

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

void sdl_callback(void* /*userdata*/, Uint8* stream, int len) {
  const FillCallback fill = g_fill.load(std::memory_order_acquire);
  const std::size_t count = len > 0 ? static_cast<std::size_t>(len) / sizeof(float) : 0;
  fill(reinterpret_cast<float*>(stream), count);
}

void report_stream_error(const std::string& description) {
  std::string line = "音频输出错误: " + description + "\n";
  std::fputs(line.c_str(), stderr);
  std::fflush(stderr);
}

// SDL posts device removal as an event; nobody else pumps events in the
// engine's process on its behalf, so a thread of ours watches for it.
void watch_device(SDL_AudioDeviceID device) {
  for (;;) {
    SDL_Delay(100);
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
  // SDL cannot ask the device for its default buffer: given 0 it guesses
  // 46 ms, rounded up to 4096 frames (85 ms at 48 kHz), and the level and
  // waveform the screen shows would then move only twelve times a second.
  // 512 frames is what audio devices commonly default to; the server may
  // grant another size, which the engine reserves for.
  want.samples = kRequestedBufferFrames;
  want.callback = sdl_callback;
  SDL_AudioSpec have{};
  const SDL_AudioDeviceID device =
      SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
  if (device == 0) return "无法创建音频流: " + sdl_error();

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
