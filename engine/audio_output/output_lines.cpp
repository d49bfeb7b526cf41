/*
 * Gives both output backends their steady-clock timestamp in nanoseconds and builds the text of
 * the lines they write to standard error, each written and flushed in one step.
 */
#include "engine/audio_output/output_lines.h"

#include <chrono>
#include <cstdio>

namespace tonalith::audio_output {

std::int64_t steady_now() noexcept {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void write_line(const std::string& text) {
  const std::string line = text + "\n";
  std::fputs(line.c_str(), stderr);
  std::fflush(stderr);
}

std::string buffer_text(std::uint32_t frames, std::uint32_t sample_rate) {
  // Whole milliseconds rounded down, computed in 64 bits: 2048 frames at 48000 Hz give 42 ms, and
  // a zero rate gives 0 instead of dividing by zero.
  const std::uint64_t ms = sample_rate > 0 ? 1000ull * frames / sample_rate : 0;
  return std::to_string(frames) + " frames (" + std::to_string(ms) + " ms)";
}

std::string refused_growth_line(std::uint32_t wanted, std::uint32_t kept, std::uint32_t sample_rate,
                                const std::string& reason) {
  return "audio output: after underruns the device buffer could not grow to " +
         buffer_text(wanted, sample_rate) + " (" + reason + "); it stays at " +
         buffer_text(kept, sample_rate) + ", later underruns try again";
}

}  // namespace tonalith::audio_output
