/*
 * Tests DelayLine, an echo AudioNode. Its buffer holds five seconds at the given sample rate.
 * Output blends dry input and the delayed signal by mix, and feedback scales each repeat.
 * impulse_response drives the line in 512-sample blocks, so echoes cross block edges. Tests then
 * check where nonzero output appears and at what level. They cover defaults, clamping of set_param
 * values (not construction values), delay changes between blocks, reset(), and a construction
 * delay longer than the buffer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/nodes/delay_line.h"

namespace tonalith {
namespace {

// Feeds an impulse followed by silence through the line in 512-sample blocks.
std::vector<float> impulse_response(DelayLine& line, std::size_t length) {
  std::vector<float> in(length, 0.0f), out(length, 0.0f);
  in[0] = 1.0f;
  for (std::size_t at = 0; at < length; at += 512) {
    // The last block may be shorter than 512.
    const std::size_t n = std::min<std::size_t>(512, length - at);
    line.process(in.data() + at, out.data() + at, n);
  }
  return out;
}

std::vector<std::size_t> nonzero_positions(const std::vector<float>& v) {
  std::vector<std::size_t> at;
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (v[i] != 0.0f) at.push_back(i);
  }
  return at;
}

TEST(DelayLineTest, HoldsFiveSecondsAndDefaults) {
  DelayLine line(48000.0f);
  // 48000 × 5 = 240000 samples. The default delay of 0.3 s and the other defaults come back as
  // set.
  EXPECT_EQ(line.buffer_size(), 240000u);
  EXPECT_EQ(line.delay_time(), 0.3f);
  EXPECT_EQ(line.feedback(), 0.4f);
  EXPECT_EQ(line.mix(), 0.5f);
  EXPECT_EQ(DelayLine(44100.0f, 7.0f).delay_time(), 7.0f) << "construction value is not clamped";
  EXPECT_EQ(DelayLine(44100.0f).buffer_size(), 220500u);
}

TEST(DelayLineTest, ImpulseComesBackExactlyOnceAfterTheDelay) {
  DelayLine line(48000.0f);
  // 0.25 s at 48 kHz is 12000 samples, which lands mid-block (12000/512 ≈ 23.4).
  line.set_param("delay_time", 0.25f);
  line.set_param("feedback", 0.0f);
  // A mix of 1 removes the dry impulse at 0, and feedback 0 leaves a single echo.
  line.set_param("mix", 1.0f);
  const auto out = impulse_response(line, 40000);
  EXPECT_EQ(nonzero_positions(out), (std::vector<std::size_t>{12000}));
  EXPECT_EQ(out[12000], 1.0f);
}

TEST(DelayLineTest, FeedbackRepeatsAndMixBlendsDryAndWet) {
  DelayLine line(1000.0f);
  line.set_param("delay_time", 0.1f);
  line.set_param("feedback", 0.5f);
  line.set_param("mix", 0.25f);
  // At 1000 Hz, 0.1 s is 100 samples. Dry weight is 1 − 0.25 = 0.75 at sample 0. Each echo is 0.25
  // × 0.5ⁿ, giving 0.25, 0.125 and 0.0625. These are exact in float, so EXPECT_EQ holds. 350
  // samples stops before the echo at 400.
  const auto out = impulse_response(line, 350);
  EXPECT_EQ(nonzero_positions(out), (std::vector<std::size_t>{0, 100, 200, 300}));
  EXPECT_EQ(out[0], 0.75f);
  EXPECT_EQ(out[100], 0.25f);
  EXPECT_EQ(out[200], 0.125f);
  EXPECT_EQ(out[300], 0.0625f);
}

TEST(DelayLineTest, LongestDelayIsTheWholeLine) {
  DelayLine line(100.0f);
  // 5 s at 100 Hz is 500 samples, exactly the buffer length. The 1200-sample run shows the echo
  // comes only once.
  line.set_param("delay_time", 5.0f);
  line.set_param("mix", 1.0f);
  line.set_param("feedback", 0.0f);
  ASSERT_EQ(line.buffer_size(), 500u);
  EXPECT_EQ(nonzero_positions(impulse_response(line, 1200)), (std::vector<std::size_t>{500}));
}

TEST(DelayLineTest, DelayChangeAppliesFromTheNextBlock) {
  // The delay starts at 3 samples. Two samples are processed, then it is raised to 10 before
  // sample 3, so the buffered impulse comes out at 10 and never at 3.
  DelayLine line(1000.0f, 0.003f);
  line.set_param("mix", 1.0f);
  line.set_param("feedback", 0.0f);
  std::vector<float> in(20, 0.0f), out(20, 0.0f);
  in[0] = 1.0f;
  line.process(in.data(), out.data(), 2);
  line.set_param("delay_time", 0.01f);
  line.process(in.data() + 2, out.data() + 2, 18);
  EXPECT_EQ(nonzero_positions(out), (std::vector<std::size_t>{10}));
}

TEST(DelayLineTest, ParameterClamps) {
  struct Case {
    const char* name;
    float value, delay_time, feedback, mix;
  };
  // Delay time is clamped to 0.001..5, feedback to 0..0.95 and mix to 0..1. The unknown name
  // "time" changes nothing. A fresh line per case keeps the other fields at their defaults.
  const Case cases[] = {
      {"delay_time", 0.0f, 0.001f, 0.4f, 0.5f}, {"delay_time", 10.0f, 5.0f, 0.4f, 0.5f},
      {"delay_time", 1.5f, 1.5f, 0.4f, 0.5f},   {"feedback", 1.2f, 0.3f, 0.95f, 0.5f},
      {"feedback", -0.1f, 0.3f, 0.0f, 0.5f},    {"mix", 2.0f, 0.3f, 0.4f, 1.0f},
      {"mix", -2.0f, 0.3f, 0.4f, 0.0f},         {"time", 2.0f, 0.3f, 0.4f, 0.5f},
  };
  for (const Case& c : cases) {
    DelayLine line(48000.0f);
    line.set_param(c.name, c.value);
    EXPECT_EQ(line.delay_time(), c.delay_time) << c.name << " " << c.value;
    EXPECT_EQ(line.feedback(), c.feedback) << c.name << " " << c.value;
    EXPECT_EQ(line.mix(), c.mix) << c.name << " " << c.value;
  }
}

TEST(DelayLineTest, ResetEmptiesTheLine) {
  DelayLine line(1000.0f);
  line.set_param("delay_time", 0.1f);
  line.set_param("mix", 1.0f);
  std::vector<float> in(50, 1.0f), out(50);
  // After 50 ones with a 100-sample delay, stale samples would emerge at indices 50..99 of the
  // next response. The new impulse's echo at 100 falls outside the 100-sample window, and mix 1
  // hides the dry input, so any output would come from stale samples alone.
  line.process(in.data(), out.data(), in.size());
  line.reset();
  EXPECT_EQ(line.write_position(), 0u);
  EXPECT_TRUE(nonzero_positions(impulse_response(line, 100)).empty());
}

TEST(DelayLineTest, UnclampedConstructionDelayStaysInsideTheLine) {
  // A 50 s delay at 100 Hz is 5000 samples against a 500-sample line. The echo still lands at 500.
  DelayLine line(100.0f, 50.0f);  // ten times the line
  line.set_param("mix", 1.0f);
  line.set_param("feedback", 0.0f);
  EXPECT_EQ(nonzero_positions(impulse_response(line, 1200)), (std::vector<std::size_t>{500}));
}

}  // namespace
}  // namespace tonalith
