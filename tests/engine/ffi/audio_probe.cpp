// Drives the shared library through its C interface, one command per line
// on standard input, one answer per line on standard output. The audio
// scripts use it against a real (or absent) sound server.
//   init    -> "init <result>"
//   sound   -> "sound <seed>": loads the first generated sound that renders audibly
//   play    -> "play <result>"
//   pause   -> "pause <result>"
//   render  -> "render <floats written> <rms>"
//   now     -> "now <steady-clock ns>"
//   quit
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "tonalith/tonalith.h"

namespace {

double render_rms(std::int32_t* written) {
  std::vector<float> buffer(96000);
  *written = engine_render(1.0f, buffer.data(), static_cast<std::uint32_t>(buffer.size()));
  if (*written <= 0) return 0.0;
  double sum = 0.0;
  for (std::int32_t i = 0; i < *written; ++i) sum += double(buffer[i]) * buffer[i];
  return std::sqrt(sum / *written);
}

}  // namespace

int main() {
  std::string command;
  while (std::getline(std::cin, command)) {
    if (command == "init") {
      std::printf("init %d\n", engine_init());
    } else if (command == "sound") {
      std::uint64_t chosen = 0;
      for (std::uint64_t seed = 1; seed <= 64 && chosen == 0; ++seed) {
        if (engine_generate_random(seed, 4, 0) != 0) break;
        std::int32_t written = 0;
        if (render_rms(&written) > 0.02) chosen = seed;
      }
      std::printf("sound %llu\n", static_cast<unsigned long long>(chosen));
    } else if (command == "play") {
      std::printf("play %d\n", engine_play());
    } else if (command == "pause") {
      std::printf("pause %d\n", engine_pause());
    } else if (command == "render") {
      std::int32_t written = 0;
      const double rms = render_rms(&written);
      std::printf("render %d %.4f\n", written, rms);
    } else if (command == "now") {
      const auto now = std::chrono::steady_clock::now().time_since_epoch();
      std::printf("now %lld\n",
                  static_cast<long long>(
                      std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
    } else if (command == "quit") {
      break;
    } else {
      std::printf("unknown %s\n", command.c_str());
    }
    std::fflush(stdout);
  }
  return 0;
}
