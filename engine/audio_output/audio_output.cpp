#include "engine/audio_output/audio_output.h"

#include <mutex>

#include "engine/audio_output/pulse_output.h"
#include "engine/audio_output/sdl_output.h"

namespace tonalith::audio_output {
namespace {

// The device buffer a stream starts with: small enough that a pause or a
// change of the sound is heard within a few tens of milliseconds, and
// enough to ride out the scheduling delays of a desktop under ordinary
// load, with the device thread at real-time priority.
constexpr double kStartSeconds = 0.040;
// The most it grows to after underruns: 160 ms (8192 frames at 48 kHz)
// rides out the 100 to 150 ms for which a busy virtual machine now and then
// sets even real-time threads aside.
constexpr double kCapSeconds = 0.160;

// The power of two frames, as devices prefer, that holds at least `seconds`
// at `sample_rate`, within what SDL can take.
std::uint32_t buffer_frames(double seconds, std::uint32_t sample_rate) noexcept {
  const double wanted = seconds * sample_rate;
  std::uint32_t frames = 256;
  while (frames < wanted && frames < 32768) frames *= 2;
  return frames;
}

std::once_flag g_choice_once;
bool g_pulse = false;

// Decided once for the process: the PulseAudio client library where a
// server answers, else SDL2, which finds what else there is.
bool use_pulse() {
  std::call_once(g_choice_once, [] { g_pulse = pulse::connect(); });
  return g_pulse;
}

}  // namespace

std::optional<std::uint32_t> default_output_rate() {
  return use_pulse() ? pulse::default_output_rate() : sdl::default_output_rate();
}

std::uint32_t requested_buffer_frames(std::uint32_t sample_rate) noexcept {
  return buffer_frames(kStartSeconds, sample_rate);
}

std::uint32_t largest_buffer_frames(std::uint32_t sample_rate) noexcept {
  return buffer_frames(kCapSeconds, sample_rate);
}

std::optional<std::string> start_output_stream(std::uint32_t sample_rate, FillCallback fill) {
  return use_pulse() ? pulse::start_output_stream(sample_rate, fill)
                     : sdl::start_output_stream(sample_rate, fill);
}

void follow_play_flag(bool playing) noexcept {
  // SDL's stream reads the flag at every buffer and needs nothing more.
  pulse::follow_play_flag(playing);
}

std::uint32_t running_buffer_frames() noexcept {
  // At most one of them runs a stream.
  return pulse::running_buffer_frames() + sdl::running_buffer_frames();
}

}  // namespace tonalith::audio_output
