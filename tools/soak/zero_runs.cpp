// Runs of exact digital silence in a capture of raw float32 stereo: where a
// player that keeps playing a sound left the output empty (an underrun
// mixes zeros in). Silence before the first and after the last sound of the
// capture is not counted.
//   zero_runs CAPTURE [RATE] [MIN_FRAMES]
// Prints one line per run, "run <start s> <length ms>", then
// "frames <n>" and "played <s>" (from the first to the last sound).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: zero_runs CAPTURE [RATE] [MIN_FRAMES]\n");
    return 2;
  }
  const double rate = argc > 2 ? std::atof(argv[2]) : 48000.0;
  const std::uint64_t min_frames = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 32;
  std::FILE* in = std::fopen(argv[1], "rb");
  if (in == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  std::vector<float> chunk(2 * 65536);
  std::uint64_t frame = 0;
  std::int64_t first_sound = -1;
  std::uint64_t last_sound = 0;
  std::uint64_t run_start = 0;
  std::uint64_t run_length = 0;
  std::size_t got;
  while ((got = std::fread(chunk.data(), 2 * sizeof(float), chunk.size() / 2, in)) > 0) {
    for (std::size_t i = 0; i < got; ++i, ++frame) {
      if (chunk[2 * i] == 0.0f && chunk[2 * i + 1] == 0.0f) {
        if (run_length++ == 0) run_start = frame;
        continue;
      }
      // A run between two sounds ends here.
      if (first_sound >= 0 && run_length >= min_frames)
        std::printf("run %.4f %.2f\n", static_cast<double>(run_start) / rate,
                    1e3 * static_cast<double>(run_length) / rate);
      if (first_sound < 0) first_sound = static_cast<std::int64_t>(frame);
      last_sound = frame;
      run_length = 0;
    }
  }
  std::fclose(in);
  std::printf("frames %llu\n", static_cast<unsigned long long>(frame));
  std::printf("played %.3f\n",
              first_sound < 0 ? 0.0 : static_cast<double>(last_sound - first_sound) / rate);
  return 0;
}
