// Live output on the default device. The rest of the engine sees only these
// functions: they play through the PulseAudio client library wherever a
// PulseAudio server answers (PipeWire's included), else through SDL2.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace tonalith::audio_output {

// Fills `samples` interleaved stereo floats (left, right per frame), whose
// first frame is heard at `heard_at` (steady-clock nanoseconds). Runs on the
// device's real-time thread.
using FillCallback = void (*)(float* samples, std::size_t count, std::int64_t heard_at);

// The default output device's default sample rate; nothing when there is no
// device or its configuration cannot be read.
std::optional<std::uint32_t> default_output_rate();

// Frames per device buffer that a stream at `sample_rate` starts with, and
// the most it grows to after underruns.
std::uint32_t requested_buffer_frames(std::uint32_t sample_rate) noexcept;
std::uint32_t largest_buffer_frames(std::uint32_t sample_rate) noexcept;

// Opens and starts the process's one two-channel float32 stream on the
// default device at `sample_rate`, kept running until the process ends.
// Returns the failure text, or nothing on success. The thread that calls
// `fill` is moved to the highest priority the system grants, and one line
// on standard error says which. Stream errors afterwards go to standard
// error as one line each; losing the device silences the stream for good.
// After underruns the buffer grows, up to largest_buffer_frames, with one
// line on standard error each time.
std::optional<std::string> start_output_stream(std::uint32_t sample_rate, FillCallback fill);

// Told each time the play flag is set. Where the stream can, it drops what
// the server still holds when playing stops, so that a pause is heard at
// once, and plays fresh data when it starts again. Never called from the
// fill callback; may wait for one fill to end.
void follow_play_flag(bool playing) noexcept;

// Frames per device buffer of the running stream, as the device granted
// them; 0 before a stream runs.
std::uint32_t running_buffer_frames() noexcept;

}  // namespace tonalith::audio_output
