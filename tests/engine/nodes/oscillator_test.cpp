/*
 * Tests Oscillator's five waves at an exact 1/8 phase step, its reset and amplitude, pulse widths
 * at the extremes, zero and changed frequency, and parameter names; also tests NoiseGenerator's
 * white, brown and pink output for range, smoothness, reset and names.
 */
#include "engine/nodes/oscillator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tonalith {
namespace {

using Wave = OscillatorType::Wave;

// At 8 Hz sampling a 1 Hz oscillator steps its phase by exactly 1/8.
constexpr float kRate = 8.0f;

// The output is prefilled with 123 so an unwritten sample shows; the input is null since these
// nodes make their own signal.
std::vector<float> render(AudioNode& node, std::size_t n) {
  std::vector<float> out(n, 123.0f);
  node.process(nullptr, out.data(), n);
  return out;
}

struct WaveCase {
  const char* name;
  OscillatorType type;
  std::vector<float> first_cycle;  // phases 0, 1/8, ..., 7/8
};

// sin(π/4), the sine value at phases 1/8 and 3/8.
const float kR = std::sqrt(0.5f);

class OscillatorWaveTest : public ::testing::TestWithParam<WaveCase> {};

TEST_P(OscillatorWaveTest, FirstCycleThenWrapsToPhaseZero) {
  const WaveCase& c = GetParam();
  Oscillator osc(kRate, c.type, 1.0f);
  // Nine samples: the ninth starts cycle two, and the phase, advanced nine times by 1/8, wraps to
  // 0.125.
  const auto out = render(osc, 9);
  for (std::size_t i = 0; i < 8; ++i)
    EXPECT_NEAR(out[i], c.first_cycle[i], 1e-6f) << "sample " << i;
  EXPECT_NEAR(out[8], c.first_cycle[0], 1e-6f) << "phase must wrap back to 0";
  EXPECT_FLOAT_EQ(osc.phase(), 0.125f);
}

TEST_P(OscillatorWaveTest, ResetRestartsAtPhaseZero) {
  const WaveCase& c = GetParam();
  Oscillator osc(kRate, c.type, 1.0f);
  render(osc, 3);
  osc.reset();
  EXPECT_EQ(osc.phase(), 0.0f);
  EXPECT_NEAR(render(osc, 1)[0], c.first_cycle[0], 1e-6f);
}

TEST_P(OscillatorWaveTest, AmplitudeScalesEverySample) {
  const WaveCase& c = GetParam();
  Oscillator osc(kRate, c.type, 1.0f);
  // A negative amplitude is used as given and inverts the wave.
  osc.set_param("amplitude", -0.5f);
  const auto out = render(osc, 8);
  for (std::size_t i = 0; i < 8; ++i) EXPECT_NEAR(out[i], -0.5f * c.first_cycle[i], 1e-6f);
}

// Saw is 2p - 1, and Triangle starts at +1 and reaches -1 at p = 0.5.
INSTANTIATE_TEST_SUITE_P(
    Waves, OscillatorWaveTest,
    ::testing::Values(
        WaveCase{"Sine", {Wave::Sine, 0.0f}, {0, kR, 1, kR, 0, -kR, -1, -kR}},
        // p = 0.5 exactly is already the low half.
        WaveCase{"Square", {Wave::Square, 0.0f}, {1, 1, 1, 1, -1, -1, -1, -1}},
        WaveCase{"Saw", {Wave::Saw, 0.0f}, {-1, -0.75f, -0.5f, -0.25f, 0, 0.25f, 0.5f, 0.75f}},
        WaveCase{"Triangle", {Wave::Triangle, 0.0f}, {1, 0.5f, 0, -0.5f, -1, -0.5f, 0, 0.5f}},
        // p = width exactly is low.
        WaveCase{"Pulse", OscillatorType::pulse(0.25f), {1, 1, -1, -1, -1, -1, -1, -1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OscillatorTest, PulseWidthAtOrBeyondTheEndsIsConstant) {
  struct Case {
    float width;
    float level;
  };
  // At or below width 0 the pulse is -1 on every sample, and at or above 1 it is +1; 4800 samples
  // at 997 Hz cover about 100 cycles.
  for (const Case c : {Case{0.0f, -1.0f}, Case{-0.5f, -1.0f}, Case{1.0f, 1.0f}, Case{1.5f, 1.0f}}) {
    Oscillator osc(48000.0f, OscillatorType::pulse(c.width), 997.0f);
    const auto out = render(osc, 4800);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [&](float v) { return v == c.level; }))
        << "width " << c.width;
  }
}

TEST(OscillatorTest, ZeroFrequencyHoldsThePhase) {
  Oscillator osc(kRate, {Wave::Sine, 0.0f}, 1.0f);
  // One sample puts the phase at 1/8; with frequency 0 it stays there, so every later sample is
  // sin(π/4).
  render(osc, 1);
  osc.set_param("frequency", 0.0f);
  const auto out = render(osc, 16);
  for (float v : out) EXPECT_NEAR(v, kR, 1e-6f);
}

TEST(OscillatorTest, FrequencyChangeTakesEffectAtTheNextBlock) {
  Oscillator osc(kRate, {Wave::Saw, 0.0f}, 1.0f);
  render(osc, 2);  // phase 0.25
  osc.set_param("frequency", 2.0f);
  // The phase continues from 0.25 with the new step of 2/8, giving saw values 2p - 1 at p = 0.25,
  // 0.5 and 0.75.
  const auto out = render(osc, 3);
  EXPECT_NEAR(out[0], -0.5f, 1e-6f);
  EXPECT_NEAR(out[1], 0.0f, 1e-6f);
  EXPECT_NEAR(out[2], 0.5f, 1e-6f);
}

TEST(OscillatorTest, ConstructionDefaultsAndParameterNames) {
  Oscillator osc(48000.0f, OscillatorType::pulse(0.3f));
  EXPECT_EQ(osc.frequency(), 440.0f);
  EXPECT_EQ(osc.amplitude(), 1.0f);
  EXPECT_EQ(osc.phase(), 0.0f);
  EXPECT_EQ(osc.pulse_width(), 0.3f);

  osc.set_param("Frequency", 100.0f);  // names are case-sensitive
  osc.set_param("amplitude ", 0.1f);
  osc.set_param("pan", 0.1f);
  // A trailing space, an unknown name, and width in place of the pulse-width name all leave the
  // stored values unchanged.
  osc.set_param("width", 0.9f);
  EXPECT_EQ(osc.frequency(), 440.0f);
  EXPECT_EQ(osc.amplitude(), 1.0f);
  EXPECT_EQ(osc.pulse_width(), 0.3f);

  // No clamps: out-of-range values are used as given.
  osc.set_param("frequency", -5.0f);
  osc.set_param("amplitude", 40.0f);
  EXPECT_EQ(osc.frequency(), -5.0f);
  EXPECT_EQ(osc.amplitude(), 40.0f);
}

TEST(NoiseGeneratorTest, WhiteNoiseStaysInRangeAndVaries) {
  NoiseGenerator noise(NoiseType::White);
  noise.set_param("amplitude", 0.5f);
  const auto out = render(noise, 20000);
  double sum = 0.0;
  for (float v : out) {
    ASSERT_GE(v, -0.5f);
    ASSERT_LT(v, 0.5f);
    sum += v;
  }
  // Samples lie in [-0.5, 0.5); over 20000 of them the mean stays within 0.02 of 0, and both
  // extremes go beyond 0.45.
  EXPECT_NEAR(sum / out.size(), 0.0, 0.02);
  EXPECT_GT(*std::max_element(out.begin(), out.end()), 0.45f);
  EXPECT_LT(*std::min_element(out.begin(), out.end()), -0.45f);
}

TEST(NoiseGeneratorTest, BrownNoiseIsABoundedWalk) {
  NoiseGenerator noise(NoiseType::Brown);
  noise.set_param("amplitude", 2.0f);
  const auto out = render(noise, 400000);
  float previous = 0.0f;
  float peak = 0.0f;
  for (float v : out) {
    ASSERT_LE(std::fabs(v), 7.0f);                      // 3.5 x amplitude
    ASSERT_LE(std::fabs(v - previous), 0.14f + 1e-6f);  // 3.5 x 0.02 x amplitude per step
    previous = v;
    peak = std::max(peak, std::fabs(v));
  }
  // Reaching beyond 3.5, half of the 7.0 bound, shows that the walk does not stay near 0.
  EXPECT_GT(peak, 3.5f) << "the walk should wander far over this many steps";
}

TEST(NoiseGeneratorTest, PinkNoiseIsBoundedAndSmoother) {
  NoiseGenerator pink(NoiseType::Pink);
  NoiseGenerator white(NoiseType::White);
  const auto p = render(pink, 50000);
  const auto w = render(white, 50000);
  // Mean absolute difference between neighbouring samples; a lower value means a smoother signal.
  auto mean_step = [](const std::vector<float>& v) {
    double s = 0.0;
    for (std::size_t i = 1; i < v.size(); ++i) s += std::fabs(v[i] - v[i - 1]);
    return s / (v.size() - 1);
  };
  for (float v : p) ASSERT_LT(std::fabs(v), 2.0f);
  // Pink noise must move less than half as much per sample as white noise, both at the default
  // amplitude of 1.
  EXPECT_LT(mean_step(p), 0.5 * mean_step(w));
}

TEST(NoiseGeneratorTest, ResetClearsFilterStateAndKeepsAmplitude) {
  NoiseGenerator noise(NoiseType::Brown);
  noise.set_param("amplitude", 0.25f);
  render(noise, 1000);
  // Guards the reset check: the brown state must be nonzero beforehand, or the check proves
  // nothing.
  ASSERT_NE(noise.brown_state(), 0.0f);
  noise.reset();
  EXPECT_EQ(noise.brown_state(), 0.0f);
  EXPECT_EQ(noise.amplitude(), 0.25f);
  // The first step after a reset is at most one increment from 0.
  EXPECT_LE(std::fabs(render(noise, 1)[0]), 0.25f * 3.5f * 0.02f);
}

TEST(NoiseGeneratorTest, IgnoresUnknownNames) {
  NoiseGenerator noise(NoiseType::Pink);
  // Names are case-sensitive, and type does not change the noise type after construction.
  noise.set_param("Amplitude", 0.0f);
  noise.set_param("type", 0.0f);
  EXPECT_EQ(noise.amplitude(), 1.0f);
  EXPECT_EQ(noise.noise_type(), NoiseType::Pink);
}

}  // namespace
}  // namespace tonalith
