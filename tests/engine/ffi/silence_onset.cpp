// How long after a moment the capture of monitor_capture falls silent: for
// each moment given (steady-clock ns), the milliseconds from it to the
// first frame that begins a run of exact zeros at least MIN_MS long
// (default 20), or "none" within the next ten seconds. A moment becomes a
// position in the capture, and the first silent frame a moment again,
// through the times file's "at" lines within half a second of each: the
// median of their frame clocks, which a late read does not move. A sink
// that consumes unevenly (a fresh null sink does for its first second or
// two) therefore still gives the time that really passed.
//   silence_onset CAPTURE TIMES MIN_MS NS...
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double kRate = 48000.0;
constexpr double kNsPerFrame = 1e9 / kRate;

struct At {
  std::uint64_t frame;
  std::int64_t ns;
};

std::vector<At> read_times(const char* path) {
  std::vector<At> out;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string kind;
    At at{};
    if (words >> kind && kind == "at" && words >> at.frame >> at.ns) out.push_back(at);
  }
  return out;
}

double median(std::vector<double> values) {
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

double frame_zero(const At& at) {
  return static_cast<double>(at.ns) - static_cast<double>(at.frame) * kNsPerFrame;
}

// Where frame 0 lies on the steady clock, from the reads within half a
// second of `ns` (from the nearest read when none is that close).
double zero_near_time(const std::vector<At>& times, std::int64_t ns) {
  std::vector<double> zeros;
  for (const At& at : times)
    if (std::llabs(at.ns - ns) <= 500'000'000LL) zeros.push_back(frame_zero(at));
  if (zeros.empty()) {
    const At* nearest = &times.front();
    for (const At& at : times)
      if (std::llabs(at.ns - ns) < std::llabs(nearest->ns - ns)) nearest = &at;
    zeros.push_back(frame_zero(*nearest));
  }
  return median(zeros);
}

// The same from the reads within half a second's frames of `frame`.
double zero_near_frame(const std::vector<At>& times, double frame) {
  std::vector<double> zeros;
  for (const At& at : times)
    if (std::fabs(static_cast<double>(at.frame) - frame) <= kRate / 2)
      zeros.push_back(frame_zero(at));
  if (zeros.empty()) {
    const At* nearest = &times.front();
    for (const At& at : times)
      if (std::fabs(static_cast<double>(at.frame) - frame) <
          std::fabs(static_cast<double>(nearest->frame) - frame))
        nearest = &at;
    zeros.push_back(frame_zero(*nearest));
  }
  return median(zeros);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: silence_onset CAPTURE TIMES MIN_MS NS...\n");
    return 2;
  }
  const std::vector<At> times = read_times(argv[2]);
  if (times.empty()) {
    std::fprintf(stderr, "silence_onset: no times in %s\n", argv[2]);
    return 1;
  }
  const auto min_frames = static_cast<std::uint64_t>(std::atof(argv[3]) * kRate / 1000.0);
  std::FILE* capture = std::fopen(argv[1], "rb");
  if (capture == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  std::vector<float> samples(2 * static_cast<std::size_t>(10 * kRate));
  for (int i = 4; i < argc; ++i) {
    const std::int64_t ns = std::atoll(argv[i]);
    const double position = (static_cast<double>(ns) - zero_near_time(times, ns)) / kNsPerFrame;
    const auto from = static_cast<std::uint64_t>(std::max(0.0, position));
    std::fseek(capture, static_cast<long>(from * 2 * sizeof(float)), SEEK_SET);
    const std::size_t frames =
        std::fread(samples.data(), 2 * sizeof(float), samples.size() / 2, capture);
    std::uint64_t run = 0;
    std::int64_t onset = -1;
    for (std::size_t f = 0; f < frames && onset < 0; ++f) {
      run = samples[2 * f] == 0.0f && samples[2 * f + 1] == 0.0f ? run + 1 : 0;
      if (run >= std::max<std::uint64_t>(min_frames, 1))
        onset = static_cast<std::int64_t>(f + 1 - run);
    }
    if (onset < 0) {
      std::printf("none\n");
    } else {
      const double frame = static_cast<double>(from + static_cast<std::uint64_t>(onset));
      const double at = frame * kNsPerFrame + zero_near_frame(times, frame);
      const double ms = (at - static_cast<double>(ns)) / 1e6;
      std::printf("%.1f\n", std::max(0.0, ms));
    }
  }
  std::fclose(capture);
  return 0;
}
