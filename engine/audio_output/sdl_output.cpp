#include "engine/audio_output/sdl_output.h"

#include <SDL2/SDL.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/audio_output/buffer_growth.h"
#include "engine/audio_output/output_lines.h"
#include "engine/audio_output/stream_clock.h"
#include "engine/audio_output/thread_priority.h"

namespace tonalith::audio_output::sdl {
namespace {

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
// Set before each stream starts; only its device thread uses it afterwards.
std::optional<StreamClock> g_clock;
// Underruns the device thread has seen, for the watcher.
std::atomic<std::uint64_t> g_underruns{0};

void sdl_callback(void* /*userdata*/, Uint8* stream, int len) {
  if (g_device_thread.load(std::memory_order_relaxed) == 0)
    g_device_thread.store(gettid(), std::memory_order_release);
  const FillCallback fill = g_fill.load(std::memory_order_acquire);
  const std::size_t count = len > 0 ? static_cast<std::size_t>(len) / sizeof(float) : 0;
  const std::uint64_t underruns = g_clock->underruns();
  const std::int64_t heard_at = g_clock->on_buffer(steady_now(), count / 2);
  if (g_clock->underruns() != underruns) g_underruns.fetch_add(1, std::memory_order_relaxed);
  fill(reinterpret_cast<float*>(stream), count, heard_at);
}

struct OpenStream {
  SDL_AudioDeviceID device = 0;
  std::uint32_t frames = 0;  // as the device granted them
  double rate = 0.0;
};

// Opens a stream on the default device with `frames` per buffer, paused:
// SDL keeps it fed with silence and calls no callback. The failure text
// when that fails.
std::optional<std::string> open_paused(std::uint32_t sample_rate, std::uint32_t frames,
                                       OpenStream& opened) {
  SDL_AudioSpec want{};
  want.freq = static_cast<int>(sample_rate);
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  // SDL cannot ask the device for its default buffer (given 0 it guesses);
  // the size asked for is ours. The level and waveform the screen shows
  // follow the engine's blocks, not the device buffers.
  want.samples = static_cast<Uint16>(frames);
  want.callback = sdl_callback;
  SDL_AudioSpec have{};
  const SDL_AudioDeviceID device =
      SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
  if (device == 0) return "无法创建音频流: " + sdl_error();
  opened = {device, have.samples, have.freq > 0 ? have.freq : static_cast<double>(sample_rate)};
  return std::nullopt;
}

// Starts an opened stream: from now on its device thread calls the
// callback. No other stream's device thread may run.
std::optional<std::string> start(const OpenStream& stream) {
  // Each buffer is heard about one buffer after the device asks for it:
  // the server keeps about that much queued ahead of what plays.
  g_clock.emplace(stream.rate, static_cast<std::int64_t>(1e9 * stream.frames / stream.rate));
  g_device_thread.store(0, std::memory_order_release);
  SDL_PauseAudioDevice(stream.device, 0);
  if (SDL_GetAudioDeviceStatus(stream.device) != SDL_AUDIO_PLAYING) {
    std::string text = "无法启动音频流: " + sdl_error();
    SDL_CloseAudioDevice(stream.device);
    return text;
  }
  g_buffer_frames.store(stream.frames, std::memory_order_release);
  return std::nullopt;
}

bool device_removed(SDL_AudioDeviceID device) {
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
  return lost;
}

// SDL posts device removal as an event; nobody else pumps events in the
// engine's process on its behalf, so a thread of ours watches for it. It
// also raises each device thread once that has run, so that the device
// thread itself never waits for that or writes the line that tells of it,
// and it grows the buffer after underruns: SDL cannot resize an open
// stream, so a stream with the larger buffer takes the running one's
// place, here and never on the device thread. The play flag is read afresh at
// every buffer of the new stream, so a paused player stays silent.
void watch_device(std::uint32_t sample_rate, OpenStream stream) {
  const std::uint32_t cap = largest_buffer_frames(sample_rate);
  BufferGrowth growth(stream.frames, cap, steady_now);
  std::uint64_t seen = g_underruns.load(std::memory_order_relaxed);
  bool raised = false;
  bool grown = false;
  for (;;) {
    SDL_Delay(100);
    if (!raised) {
      if (const pid_t thread = g_device_thread.load(std::memory_order_acquire); thread != 0) {
        const std::string priority = raise_thread_priority(thread);
        const std::string buffer = buffer_text(stream.frames, sample_rate);
        if (!grown)
          write_line(priority + "; device buffer " + buffer);
        else
          write_line("audio output: after underruns the device buffer grew to " + buffer + "; " +
                     priority);
        raised = true;
      }
    }
    if (device_removed(stream.device)) {
      SDL_PauseAudioDevice(stream.device, 1);
      write_line(
          "音频输出错误: "
          "The requested device is no longer available (it has been unplugged or the sound server "
          "went away).");
      return;  // paused for good; nothing more to watch
    }
    const std::uint64_t underruns = g_underruns.load(std::memory_order_relaxed);
    const std::optional<std::uint32_t> larger = growth.on_underruns(underruns - seen);
    seen = underruns;
    if (!larger) continue;
    // The larger stream is opened before the running one closes, so that
    // the server has it, fed with silence, by the time the sound moves over.
    OpenStream next;
    if (open_paused(sample_rate, *larger, next)) {
      // The running stream plays on as it is, and later underruns may try
      // again. Should the device be gone, its removal follows.
      write_line(refused_growth_line(*larger, stream.frames, sample_rate, sdl_error()));
      growth = BufferGrowth(stream.frames, cap, steady_now);
      continue;
    }
    SDL_CloseAudioDevice(stream.device);
    stream = next;
    if (std::optional<std::string> failure = start(stream)) {
      write_line("音频输出错误: " + *failure);
      return;  // as after a loss: silent for good
    }
    raised = false;
    grown = true;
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
  OpenStream stream;
  if (std::optional<std::string> failure =
          open_paused(sample_rate, requested_buffer_frames(sample_rate), stream))
    return failure;
  if (std::optional<std::string> failure = start(stream)) return failure;
  try {
    std::thread(watch_device, sample_rate, stream).detach();
  } catch (...) {
    // Without the watcher the stream still plays; only a device loss goes
    // unreported, and the buffer keeps its size.
  }
  return std::nullopt;
}

std::uint32_t running_buffer_frames() noexcept {
  return g_buffer_frames.load(std::memory_order_acquire);
}

}  // namespace tonalith::audio_output::sdl
