// Live output through the PulseAudio client library (its asynchronous API
// on a threaded main loop), wherever a PulseAudio server answers,
// PipeWire's included. The server tells of each underflow of the stream,
// the buffer grows in place, and a pause drops what the server holds. The
// functions behave as those of audio_output.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/audio_output/audio_output.h"

namespace tonalith::audio_output::pulse {

// Connects to the server, without starting one; true when it answers. The
// connection is kept for the rest of the process. Called once.
bool connect();

// The default sink's rate.
std::optional<std::uint32_t> default_output_rate();

// Opens and starts the stream, on the default sink, playing while the play
// flag is on and corked while it is off. `fill` runs from the server's
// requests for data on the main loop's thread, which is raised to
// real-time priority. The first underflow the server reports grows the
// buffer in place (see StallGrowth), with one line on standard error; a
// refused step is told in one line, and a later underflow tries again.
// When the stream fails (the sink or the server went away), one line
// "音频输出错误: ..." tells why and output stays silent for good.
std::optional<std::string> start_output_stream(std::uint32_t sample_rate, FillCallback fill);

// Playing stops: the server's queue of the stream is dropped and the
// stream corked, so that only what the sink holds is still heard. Playing
// starts: the stream is uncorked and asks for fresh data. Before a stream
// runs, only remembered for its start.
void follow_play_flag(bool playing) noexcept;

std::uint32_t running_buffer_frames() noexcept;

}  // namespace tonalith::audio_output::pulse
