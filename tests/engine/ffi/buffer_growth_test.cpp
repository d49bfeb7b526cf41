#include "engine/audio_output/buffer_growth.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/audio_output/audio_output.h"

namespace tonalith::audio_output {
namespace {

constexpr std::int64_t kSecond = 1'000'000'000;

// Underruns reported at times on a fake clock, and the buffer each report
// asks for (0: keep the one there is).
struct Report {
  double at_s;
  std::uint64_t underruns;
  std::uint32_t grow_to;
};

struct Case {
  const char* what;
  std::uint32_t start;
  std::vector<Report> reports;
};

TEST(BufferGrowth, GrowsOneStepAfterUnderrunsCloseTogetherUpToTheCap) {
  const Case cases[] = {
      {"one underrun is not enough", 2048, {{10, 1, 0}, {100, 0, 0}}},
      {"a second within a minute makes a step", 2048, {{10, 1, 0}, {69, 1, 4096}}},
      {"two in one report make a step", 2048, {{10, 2, 4096}}},
      {"more than a minute apart: no step", 2048, {{10, 1, 0}, {71, 1, 0}, {140, 1, 0}}},
      {"the later of two far apart counts with the next",
       2048,
       {{10, 1, 0}, {80, 1, 0}, {90, 1, 4096}}},
      {"no report of none makes a step", 2048, {{10, 1, 0}, {20, 0, 0}, {30, 0, 0}}},
      {"right after the start, underruns do not count",
       2048,
       {{1, 3, 0}, {4.9, 1, 0}, {5.5, 1, 0}}},
      {"a burst grows the buffer once",
       2048,
       {{10, 2, 4096}, {10.1, 1, 0}, {12, 2, 0}, {14.9, 1, 0}}},
      {"after the step has settled, the next two make the next step",
       2048,
       {{10, 2, 4096}, {16, 1, 0}, {20, 1, 8192}}},
      {"step by step up to the cap, and never past it",
       2048,
       {{10, 2, 4096}, {20, 2, 8192}, {30, 2, 0}, {40, 5, 0}}},
      {"a stream that starts at the cap never grows", 8192, {{10, 2, 0}, {20, 2, 0}}},
      {"a step that would pass the cap stops at it", 6000, {{10, 2, 8192}, {20, 2, 0}}},
  };
  for (const Case& c : cases) {
    std::int64_t now = 0;
    BufferGrowth growth(c.start, 8192, [&now] { return now; });
    std::uint32_t frames = c.start;
    for (const Report& r : c.reports) {
      now = static_cast<std::int64_t>(r.at_s * kSecond);
      const std::optional<std::uint32_t> step = growth.on_underruns(r.underruns);
      EXPECT_EQ(step.value_or(0), r.grow_to) << c.what << ", at " << r.at_s << " s";
      if (step) frames = *step;
      EXPECT_EQ(growth.frames(), frames) << c.what << ", at " << r.at_s << " s";
    }
  }
}

// The buffer a stream starts with holds at least 40 ms, the largest it
// grows to at least 160 ms, both powers of two within what the audio
// library takes (at 384 kHz the largest it takes is shorter).
TEST(DeviceBuffer, StartsAt40MsAndGrowsTo160MsAsPowersOfTwo) {
  struct Sizes {
    std::uint32_t rate;
    std::uint32_t start;
    std::uint32_t largest;
  };
  const Sizes cases[] = {
      {8000, 512, 2048},    {22050, 1024, 4096},   {44100, 2048, 8192},    {48000, 2048, 8192},
      {96000, 4096, 16384}, {192000, 8192, 32768}, {384000, 16384, 32768},
  };
  for (const Sizes& c : cases) {
    EXPECT_EQ(requested_buffer_frames(c.rate), c.start) << c.rate << " Hz";
    EXPECT_EQ(largest_buffer_frames(c.rate), c.largest) << c.rate << " Hz";
  }
}

}  // namespace
}  // namespace tonalith::audio_output
