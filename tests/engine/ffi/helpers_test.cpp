/*
 * Checks two helpers: the UTF-8 validator against a table of well-formed and malformed byte
 * strings, and resample_waveform, which reads a ring buffer oldest sample first into a chosen
 * number of output points.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ffi/utf8.h"
#include "engine/graph/taps.h"

namespace tonalith::ffi {
namespace {

TEST(Utf8, AcceptsWellFormedAndRejectsMalformed) {
  struct Case {
    std::string bytes;
    bool valid;
  };
  const Case cases[] = {
      {"", true},
      {"master_volume", true},
      {"\xE9\x9F\xB3\xE9\xA2\x91", true},  // 音频
      {"\xF0\x9F\x8E\xB5", true},          // U+1F3B5
      {"\xF4\x8F\xBF\xBF", true},          // U+10FFFF
      {"\xFF", false},
      {"\xC3", false},              // truncated
      {"\xC0\xAF", false},          // overlong '/'
      {"\xE0\x80\xAF", false},      // overlong
      {"\xED\xA0\x80", false},      // surrogate U+D800
      {"\xF4\x90\x80\x80", false},  // above U+10FFFF
      {"\x80", false},              // lone continuation
      {"ab\xE9\x9F", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(is_valid_utf8(c.bytes), c.valid) << "case " << testing::PrintToString(c.bytes);
}

TEST(WaveformResample, NothingWrittenGivesZeros) {
  std::vector<float> ring(8, 0.7f);
  std::vector<float> out(5, 9.0f);
  // Arguments are the ring, its size, the next slot to write, how many samples it holds, the
  // output and its point count. With nothing held, every point must be zeroed, overwriting the 9s.
  resample_waveform(ring.data(), ring.size(), 0, 0, out.data(), 5);
  EXPECT_EQ(out, std::vector<float>(5, 0.0f));
}

TEST(WaveformResample, OldestFirstAcrossTheWrap) {
  // Ring of 8 that has seen 11 samples 1..11: slots hold 9 10 11 4 5 6 7 8, next slot 3.
  const std::vector<float> ring = {9, 10, 11, 4, 5, 6, 7, 8};
  std::vector<float> out(8);
  // With all 8 slots held, the oldest sample sits at the next slot, 3, so reading starts there and
  // wraps past the end.
  resample_waveform(ring.data(), 8, 3, 8, out.data(), 8);
  EXPECT_EQ(out, (std::vector<float>{4, 5, 6, 7, 8, 9, 10, 11}));

  std::vector<float> half(4);
  resample_waveform(ring.data(), 8, 3, 8, half.data(), 4);
  // Four points over eight samples take every second one: indices 0, 2, 4 and 6 of the
  // oldest-first sequence 4..11.
  EXPECT_EQ(half, (std::vector<float>{4, 6, 8, 10}));
}

TEST(WaveformResample, MorePointsThanSamplesRepeatNeighbours) {
  // Three samples written so far into a ring of 8.
  const std::vector<float> ring = {1, 2, 3, 0, 0, 0, 0, 0};
  std::vector<float> out(7);
  resample_waveform(ring.data(), 8, 3, 3, out.data(), 7);
  // k = floor(3 i / 7): 0 0 0 1 1 2 2
  EXPECT_EQ(out, (std::vector<float>{1, 1, 1, 2, 2, 3, 3}));
}

}  // namespace
}  // namespace tonalith::ffi
