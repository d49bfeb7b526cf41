/*
 * Tests Lfo's four shapes, its rate clamp and its reset, and Drift, which eases current toward a
 * random target in [-1, 1) with a one-pole step, draws a new target once within 0.02 of the old
 * one, and outputs depth times current.
 */
#include "engine/nodes/modulator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace tonalith {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

std::vector<float> render(AudioNode& node, std::size_t n) {
  std::vector<float> out(n, 123.0f);
  node.process(nullptr, out.data(), n);
  return out;
}

struct LfoCase {
  const char* name;
  LfoShape shape;
  std::vector<float> first_cycle;  // depth 2, phases 0, 1/8, ..., 7/8
};

// Depth 2 times sin(π/4): the sine value at phases 1/8 and 3/8.
const float kR = 2.0f * std::sqrt(0.5f);

class LfoShapeTest : public ::testing::TestWithParam<LfoCase> {};

TEST_P(LfoShapeTest, CycleAtDepthTwoAndRestartAfterReset) {
  const LfoCase& c = GetParam();
  // At 8 Hz a 1 Hz Lfo steps its phase by 1/8, so 16 samples cover two cycles and test the wrap.
  Lfo lfo(8.0f, c.shape, 1.0f);
  lfo.set_param("depth", 2.0f);
  auto out = render(lfo, 16);
  for (std::size_t i = 0; i < 16; ++i) EXPECT_NEAR(out[i], c.first_cycle[i % 8], 1e-6f) << i;
  render(lfo, 3);
  lfo.reset();
  EXPECT_EQ(lfo.phase(), 0.0f);
  EXPECT_NEAR(render(lfo, 1)[0], c.first_cycle[0], 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, LfoShapeTest,
    ::testing::Values(LfoCase{"Sine", LfoShape::Sine, {0, kR, 2, kR, 0, -kR, -2, -kR}},
                      LfoCase{"Triangle", LfoShape::Triangle, {2, 1, 0, -1, -2, -1, 0, 1}},
                      LfoCase{"Square", LfoShape::Square, {2, 2, 2, 2, -2, -2, -2, -2}},
                      LfoCase{"Saw", LfoShape::Saw, {-2, -1.5f, -1, -0.5f, 0, 0.5f, 1, 1.5f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LfoTest, RateIsClampedOnlyBySetParam) {
  // The constructor stores any rate, while set_param clamps it to [0.01, 100]; the defaults are
  // rate 1 and depth 1.
  Lfo unclamped(48000.0f, LfoShape::Sine, 500.0f);
  EXPECT_EQ(unclamped.rate(), 500.0f);
  EXPECT_EQ(Lfo(48000.0f, LfoShape::Saw).rate(), 1.0f);
  EXPECT_EQ(Lfo(48000.0f, LfoShape::Saw).depth(), 1.0f);

  struct Case {
    float value, stored;
  };
  for (const Case c :
       {Case{0.0f, 0.01f}, Case{-3.0f, 0.01f}, Case{500.0f, 100.0f}, Case{7.5f, 7.5f}}) {
    Lfo lfo(48000.0f, LfoShape::Sine);
    lfo.set_param("rate", c.value);
    EXPECT_EQ(lfo.rate(), c.stored) << c.value;
  }
  Lfo lfo(48000.0f, LfoShape::Sine);
  lfo.set_param("rate", kNaN);
  EXPECT_TRUE(std::isnan(lfo.rate())) << "NaN passes a clamp";
  lfo.set_param("depth", -40.0f);  // no clamp
  // The wrong-case name Rate is ignored, so the rate stays NaN.
  lfo.set_param("Rate", 3.0f);
  EXPECT_EQ(lfo.depth(), -40.0f);
  EXPECT_TRUE(std::isnan(lfo.rate()));
}

TEST(DriftTest, RateSetsThePeriod) {
  struct Case {
    float rate, period;
  };
  for (const Case c :
       {Case{0.0f, 100.0f}, Case{0.005f, 100.0f}, Case{0.2f, 5.0f}, Case{4.0f, 0.25f},
        Case{20.0f, 0.05f}, Case{500.0f, 0.05f}, Case{kNaN, 0.05f}}) {
    Drift built(48000.0f, c.rate);
    EXPECT_FLOAT_EQ(built.period(), c.period) << "built with " << c.rate;
    Drift drift(48000.0f);
    drift.set_param("rate", c.rate);
    EXPECT_FLOAT_EQ(drift.period(), c.period) << "set to " << c.rate;
  }
  EXPECT_FLOAT_EQ(Drift(48000.0f).period(), 5.0f);
}

TEST(DriftTest, ApproachesTargetsAndTurnsWhenClose) {
  Drift drift(1000.0f, 20.0f);  // fast: time constant 50 samples
  drift.set_param("depth", 0.5f);
  // 0.05 s at 1000 Hz is 50 samples, so each step keeps exp(-1/50) ≈ 0.980 of the gap to the
  // target.
  const float coefficient = std::exp(-1.0f / (0.05f * 1000.0f));
  int turns = 0;
  for (int i = 0; i < 20000; ++i) {
    const float before_current = drift.current();
    const float before_target = drift.target();
    ASSERT_GE(before_target, -1.0f);
    ASSERT_LT(before_target, 1.0f);
    float out;
    drift.process(nullptr, &out, 1);
    const float expected = before_target + coefficient * (before_current - before_target);
    ASSERT_FLOAT_EQ(drift.current(), expected);
    ASSERT_EQ(out, 0.5f * drift.current());
    ASSERT_LE(std::fabs(out), 0.5f);
    const bool close = std::fabs(drift.current() - before_target) < 0.02f;
    // A new target exactly when the approach came within 0.02 of the old one.
    ASSERT_EQ(drift.target() != before_target, close) << "sample " << i;
    turns += close;
  }
  // More than 20 retargets over 20000 samples show that the drift keeps turning.
  EXPECT_GT(turns, 20) << "the drift never rests on one target";
}

TEST(DriftTest, ZeroDepthIsSilentButKeepsWandering) {
  Drift drift(1000.0f, 20.0f);
  drift.set_param("depth", 0.0f);
  const auto out = render(drift, 2000);
  for (float v : out) ASSERT_EQ(v, 0.0f);
  // Output is depth times current, so it stays silent while current still moves.
  EXPECT_NE(drift.current(), 0.0f);
}

TEST(DriftTest, ResetRestartsFromZeroWithANewTarget) {
  Drift drift(1000.0f, 20.0f);
  render(drift, 500);
  drift.reset();
  EXPECT_EQ(drift.current(), 0.0f);
  EXPECT_GE(drift.target(), -1.0f);
  EXPECT_LT(drift.target(), 1.0f);
  // reset zeroes current and draws a new target in [-1, 1); depth here is still its default of 1.
  EXPECT_EQ(drift.depth(), 1.0f);
}

}  // namespace
}  // namespace tonalith
