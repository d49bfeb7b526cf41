#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/audio_output/stream_clock.h"
#include "engine/ffi/heard_taps.h"
#include "engine/graph/taps.h"

namespace tonalith::ffi {
namespace {

// Interleaved stereo frames whose mono mix counts up from `first`.
std::vector<float> frames_from(std::size_t first, std::size_t frames) {
  std::vector<float> out(2 * frames);
  for (std::size_t i = 0; i < frames; ++i) {
    const float m = static_cast<float>((first + i) % 1000) / 1000.0f;
    out[2 * i] = m + 0.25f;
    out[2 * i + 1] = m - 0.25f;
  }
  return out;
}

std::vector<float> waveform(const OutputTaps& taps, std::uint32_t points) {
  std::vector<float> out(points);
  taps.read_waveform(out.data(), points);
  return out;
}

std::vector<float> waveform(const HeardTaps& taps, std::uint32_t points, std::int64_t now) {
  std::vector<float> out(points, 9.0f);
  taps.read_waveform(out.data(), points, now);
  return out;
}

// Once every block is heard, the heard taps show exactly what the engine's
// own taps show after the same blocks: the level and waveform rules carry
// over unchanged, whatever the block lengths.
TEST(HeardTaps, AllHeardMatchesTheEngineTaps) {
  const std::vector<std::vector<std::size_t>> sequences = {
      {512},
      {512, 512, 512, 512, 512, 512, 512, 512, 512},
      {1000, 24, 0, 512, 3000, 7},
      {4096},
      {4095, 2},
      {100, 0, 0, 100},
  };
  for (const auto& blocks : sequences) {
    OutputTaps engine_taps;
    auto heard = std::make_unique<HeardTaps>();
    std::size_t written = 0;
    for (std::size_t frames : blocks) {
      const std::vector<float> block = frames_from(written, frames);
      engine_taps.update(block.data(), frames);
      heard->publish(block.data(), frames, engine_taps.level(), 0);
      written += frames;
    }
    const std::string what = "blocks " + testing::PrintToString(blocks);
    EXPECT_EQ(heard->level(1), engine_taps.level()) << what;
    for (std::uint32_t points : {1u, 256u, 1000u, 5000u})
      EXPECT_EQ(waveform(*heard, points, 1), waveform(engine_taps, points))
          << what << " " << points;
  }
}

// Readers see the latest block heard by their time: nothing before the
// first, then block after block as their times come.
TEST(HeardTaps, ReadersSeeTheBlockHeardNow) {
  auto heard = std::make_unique<HeardTaps>();
  OutputTaps engine_taps;
  std::vector<float> level_after;
  std::vector<std::vector<float>> wave_after;
  for (std::size_t b = 0; b < 3; ++b) {
    const std::vector<float> block = frames_from(512 * b, 512);
    engine_taps.update(block.data(), 512);
    heard->publish(block.data(), 512, engine_taps.level(), 1000 * static_cast<std::int64_t>(b + 1));
    level_after.push_back(engine_taps.level());
    wave_after.push_back(waveform(engine_taps, 256));
  }
  EXPECT_EQ(heard->level(999), 0.0f);
  EXPECT_EQ(waveform(*heard, 256, 999), std::vector<float>(256, 0.0f));
  struct Case {
    std::int64_t now;
    std::size_t block;
  };
  for (const Case c :
       {Case{1000, 0}, Case{1999, 0}, Case{2000, 1}, Case{3000, 2}, Case{1 << 30, 2}}) {
    EXPECT_EQ(heard->level(c.now), level_after[c.block]) << c.now;
    EXPECT_EQ(waveform(*heard, 256, c.now), wave_after[c.block]) << c.now;
  }
}

// Blocks published far ahead of the time read: once the earliest ones are
// gone, the oldest block whose whole window is still kept stands in, never
// a window that later blocks wrote over.
TEST(HeardTaps, FarAheadShowsTheOldestWholeWindow) {
  auto heard = std::make_unique<HeardTaps>();
  std::vector<OutputTaps> after;  // the engine's taps after each block
  OutputTaps engine_taps;
  const std::size_t blocks = HeardTaps::kHistory / 512 + 8;
  for (std::size_t b = 0; b < blocks; ++b) {
    const std::vector<float> block = frames_from(512 * b, 512);
    engine_taps.update(block.data(), 512);
    heard->publish(block.data(), 512, engine_taps.level(), 1000);
    after.push_back(engine_taps);
  }
  // Windows end at 512 (b + 1); the oldest whole one ends at least
  // kHistory - kWindow frames before the newest block's end.
  const std::size_t oldest = (512 * blocks - (HeardTaps::kHistory - HeardTaps::kWindow)) / 512 - 1;
  EXPECT_EQ(heard->level(0), after[oldest].level());
  EXPECT_EQ(waveform(*heard, 4096, 0), waveform(after[oldest], 4096));
}

// The time each device buffer is heard: the device's pace as its earliest
// requests show it, plus the latency; late requests do not move it, an
// early one does, and a device slower than the steady clock is followed.
TEST(StreamClock, FollowsTheEarliestRequests) {
  constexpr double kRate = 1000.0;  // a frame a millisecond
  constexpr std::int64_t kMs = 1000000;
  audio_output::StreamClock clock(kRate, 50 * kMs);
  struct Case {
    std::int64_t asked_ms;
    std::int64_t heard_ms;
    const char* what;
  };
  const Case cases[] = {
      {1000, 1050, "the first buffer sets the pace"},  {1100, 1150, "on time"},
      {1230, 1250, "late by 30 ms: heard as planned"}, {1300, 1350, "on time again"},
      {1390, 1440, "early by 10 ms: the pace moves"},  {1490, 1540, "on the new pace"},
  };
  // Within half a millisecond: the clock creeps by a thousandth of the time
  // that passes.
  for (const Case& c : cases)
    EXPECT_NEAR(static_cast<double>(clock.on_buffer(c.asked_ms * kMs, 100)),
                static_cast<double>(c.heard_ms * kMs), 0.5 * kMs)
        << c.what;

  // A device 0.05 % slower than the steady clock: each request comes
  // 0.05 ms later than the last. The clock creeps after it and stays within
  // a fraction of a millisecond of when the buffers are really heard.
  std::int64_t asked = 1490 * kMs;
  std::int64_t heard = 0;
  for (int i = 0; i < 1000; ++i) {
    asked += 100 * kMs + kMs / 20;
    heard = clock.on_buffer(asked, 100);
  }
  EXPECT_LE(heard, asked + 50 * kMs);
  EXPECT_GT(heard, asked + 50 * kMs - kMs / 5);
  EXPECT_EQ(clock.underruns(), 0u);
}

// A request three quarters of a buffer late comes after the device ran dry
// (a server asks for more while it holds half a buffer, and the sink a
// quarter): an underrun, and the device plays on from that request. A late
// request short of that is none.
TEST(StreamClock, CountsARequestAfterTheDeviceRanDryAsAnUnderrun) {
  constexpr double kRate = 1000.0;
  constexpr std::int64_t kMs = 1000000;
  audio_output::StreamClock clock(kRate, 40 * kMs);
  struct Case {
    std::int64_t asked_ms;
    std::int64_t heard_ms;
    std::uint64_t underruns;
    const char* what;
  };
  const Case cases[] = {
      {1000, 1040, 0, "the first buffer sets the pace"},
      {1129, 1140, 0, "late by 29 ms: still heard in time"},
      {1231, 1271, 1, "late by 31 ms: ran dry, heard from now on"},
      {1331, 1371, 1, "on the new pace"},
      {1431, 1471, 1, "on time"},
      {1701, 1741, 2, "a long stall: one underrun"},
      {1801, 1841, 2, "on time after it"},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(static_cast<double>(clock.on_buffer(c.asked_ms * kMs, 100)),
                static_cast<double>(c.heard_ms * kMs), 0.5 * kMs)
        << c.what;
    EXPECT_EQ(clock.underruns(), c.underruns) << c.what;
  }
}

}  // namespace
}  // namespace tonalith::ffi
