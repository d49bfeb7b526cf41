// Live output of the shared engine: the device callback and the one start of
// the output stream.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace tonalith::ffi {

// One device buffer of `count` interleaved stereo floats: silence while the
// play flag is off, otherwise the engine now in the slot renders it whole.
void fill_device_buffer(float* samples, std::size_t count) noexcept;

// The rate engines are built for: the running stream's; before (or without)
// one, the default device's, else 48000.
std::uint32_t output_sample_rate() noexcept;

// Opens and starts the stream with fill_device_buffer; the failure text, or
// nothing on success.
std::optional<std::string> start_audio_stream(std::uint32_t sample_rate) noexcept;

// Frames per device buffer of the running stream; 0 while there is none.
// Engines reserve this much so that the callback never grows them.
std::size_t output_buffer_frames() noexcept;

}  // namespace tonalith::ffi
