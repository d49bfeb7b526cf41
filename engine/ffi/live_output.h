// Live output of the shared engine: the device callback and the one start of
// the output stream.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace tonalith::ffi {

// One device buffer of `count` interleaved stereo floats, whose first frame
// is heard at `heard_at` (steady-clock nanoseconds): silence while the play
// flag is off, otherwise the engine now in the slot renders it in blocks of
// at most kEngineBlockSize frames, each published to the engine's heard
// taps with the time it is heard.
void fill_device_buffer(float* samples, std::size_t count, std::int64_t heard_at) noexcept;
// The same for a buffer that counts as heard from the start: readers see
// all of it at once.
void fill_device_buffer(float* samples, std::size_t count) noexcept;

// The rate engines are built for: the running stream's; before (or without)
// one, the default device's, else 48000.
std::uint32_t output_sample_rate() noexcept;

// Opens and starts the stream with fill_device_buffer; the failure text, or
// nothing on success.
std::optional<std::string> start_audio_stream(std::uint32_t sample_rate) noexcept;

// Sets the play flag and lets the running stream follow it: a pause drops
// what the sound server still holds, playing again starts from fresh data.
void set_play_flag(bool playing) noexcept;

// Steady-clock nanoseconds, the clock of the heard taps.
std::int64_t steady_now_ns() noexcept;

}  // namespace tonalith::ffi
