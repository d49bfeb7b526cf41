// What both ways of live output write to standard error, and their clock.
#pragma once

#include <cstdint>
#include <string>

namespace tonalith::audio_output {

// Steady-clock nanoseconds.
std::int64_t steady_now() noexcept;

// Writes `text` and a line break to standard error at once.
void write_line(const std::string& text);

// "2048 frames (42 ms)".
std::string buffer_text(std::uint32_t frames, std::uint32_t sample_rate);

// The line for a growth that was refused: the buffer asked for, the one
// that stays, and why.
std::string refused_growth_line(std::uint32_t wanted, std::uint32_t kept, std::uint32_t sample_rate,
                                const std::string& reason);

}  // namespace tonalith::audio_output
