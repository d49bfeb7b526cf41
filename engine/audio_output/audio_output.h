// Live output on the default device. The rest of the engine sees only these
// functions; which audio library serves them stays in audio_output.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace tonalith::audio_output {

// Fills `samples` interleaved stereo floats (left, right per frame). Runs on
// the device's real-time thread.
using FillCallback = void (*)(float* samples, std::size_t count);

// The default output device's default sample rate; nothing when there is no
// device or its configuration cannot be read.
std::optional<std::uint32_t> default_output_rate();

// Opens and starts a two-channel float32 stream on the default device at
// `sample_rate`, kept running until the process ends. Returns the failure
// text, or nothing on success. Stream errors afterwards go to standard error
// as one line each; losing the device pauses the stream for good.
std::optional<std::string> start_output_stream(std::uint32_t sample_rate, FillCallback fill);

// Frames per device buffer of the running stream, as the device granted
// them; 0 while no stream runs.
std::uint32_t running_buffer_frames() noexcept;

}  // namespace tonalith::audio_output
