// Live output through SDL2, for machines where no PulseAudio server
// answers: SDL picks the device itself (ALSA, for instance). The
// functions behave as those of audio_output.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/audio_output/audio_output.h"

namespace tonalith::audio_output::sdl {

std::optional<std::uint32_t> default_output_rate();

// After underruns close together the stream is opened again with a buffer
// twice as large, up to largest_buffer_frames, with one line on standard
// error each time; a refused larger stream is told in one line, and later
// underruns try again.
std::optional<std::string> start_output_stream(std::uint32_t sample_rate, FillCallback fill);

std::uint32_t running_buffer_frames() noexcept;

}  // namespace tonalith::audio_output::sdl
