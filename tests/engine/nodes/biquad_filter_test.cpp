/*
 * Tests BiquadFilter, a low-pass or high-pass AudioNode. The first group checks how set_param
 * clamps cutoff and resonance at 48 kHz. The second checks the coefficients against cookbook
 * formulas computed in double. The rest feed signals through run, which processes the whole input
 * in one process call, to check steady DC gain and state handling. State handling means reset()
 * clears the filter memories but not the coefficients, and parameter changes leave those memories
 * untouched.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/nodes/biquad_filter.h"

namespace tonalith {
namespace {

std::vector<float> run(AudioNode& node, const std::vector<float>& in) {
  std::vector<float> out(in.size());
  node.process(in.data(), out.data(), in.size());
  return out;
}

TEST(BiquadFilterTest, ParameterClampsAt48k) {
  struct Case {
    const char* name;
    float value, cutoff, q;
  };
  // Cutoff is clamped to 20..23520 (0.49 × 48000) and resonance to 0.1..20. Names match exactly,
  // so "Cutoff" and "q" leave the defaults of 1000 and 0.707.
  const Case cases[] = {
      {"cutoff", 30000.0f, 23520.0f, 0.707f}, {"cutoff", 5.0f, 20.0f, 0.707f},
      {"cutoff", 20.0f, 20.0f, 0.707f},       {"cutoff", 23520.0f, 23520.0f, 0.707f},
      {"cutoff", 440.0f, 440.0f, 0.707f},     {"resonance", 0.0f, 1000.0f, 0.1f},
      {"resonance", 25.0f, 1000.0f, 20.0f},   {"resonance", 3.0f, 1000.0f, 3.0f},
      {"Cutoff", 50.0f, 1000.0f, 0.707f},     {"q", 5.0f, 1000.0f, 0.707f},
  };
  for (const Case& c : cases) {
    BiquadFilter f(48000.0f, FilterType::LowPass);
    f.set_param(c.name, c.value);
    EXPECT_EQ(f.cutoff(), c.cutoff) << c.name << " " << c.value;
    EXPECT_EQ(f.q(), c.q) << c.name << " " << c.value;
  }
  // The construction value is taken as given.
  EXPECT_EQ(BiquadFilter(48000.0f, FilterType::HighPass, 30000.0f).cutoff(), 30000.0f);
}

// Cookbook coefficients, evaluated in double as a reference.
TEST(BiquadFilterTest, CoefficientsMatchTheCookbook) {
  for (const FilterType type : {FilterType::LowPass, FilterType::HighPass}) {
    for (const float q : {0.707f, 4.0f}) {
      BiquadFilter f(44100.0f, type, 2500.0f);
      f.set_param("resonance", q);
      // Trace: w0 = 2π·2500/44100 ≈ 0.356. Every coefficient is divided by a0 = 1 + alpha, so a0
      // itself is normalised to 1.
      const double w0 = 2.0 * M_PI * 2500.0 / 44100.0;
      const double c = std::cos(w0), alpha = std::sin(w0) / (2.0 * q), a0 = 1.0 + alpha;
      const bool low = type == FilterType::LowPass;
      const double b0 = (low ? (1.0 - c) : (1.0 + c)) * 0.5 / a0;
      const auto& k = f.coefficients();
      EXPECT_NEAR(k.b0, b0, 1e-6);
      // b1 is (1 − c)/a0 for low-pass and −(1 + c)/a0 for high-pass, which is ±2·b0.
      EXPECT_NEAR(k.b1, (low ? 2.0 : -2.0) * b0, 1e-6);
      // Exact equality, since b2 must be the same stored value as b0.
      EXPECT_EQ(k.b2, k.b0);
      EXPECT_NEAR(k.a1, -2.0 * c / a0, 1e-6);
      EXPECT_NEAR(k.a2, (1.0 - alpha) / a0, 1e-6);
    }
  }
}

TEST(BiquadFilterTest, DcGainIsOneForLowPassAndZeroForHighPass) {
  struct Case {
    FilterType type;
    float cutoff, resonance, expected;
  };
  const Case cases[] = {
      {FilterType::LowPass, 1000.0f, 0.707f, 1.0f}, {FilterType::LowPass, 200.0f, 5.0f, 1.0f},
      {FilterType::LowPass, 100.0f, 0.707f, 1.0f},  {FilterType::HighPass, 1000.0f, 0.707f, 0.0f},
      {FilterType::HighPass, 80.0f, 8.0f, 0.0f},
  };
  for (const Case& c : cases) {
    BiquadFilter f(48000.0f, c.type);
    f.set_param("cutoff", c.cutoff);
    f.set_param("resonance", c.resonance);
    // 96000 samples is two seconds at 48 kHz, enough for every listed cutoff to settle. The last
    // sample shows the DC gain: 0.75 passes the low-pass and falls to 0 through the high-pass.
    const auto out = run(f, std::vector<float>(96000, 0.75f));
    EXPECT_NEAR(out.back(), 0.75f * c.expected, 1e-3f) << "cutoff " << c.cutoff;
  }
}

TEST(BiquadFilterTest, ResetClearsMemoriesAndKeepsCoefficients) {
  std::vector<float> noise(256);
  // A deterministic chirp-like signal that leaves the memories nonzero.
  for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = std::sin(0.37f * i * i);
  BiquadFilter used(48000.0f, FilterType::HighPass);
  used.set_param("cutoff", 3000.0f);
  used.set_param("resonance", 2.0f);
  run(used, noise);
  used.reset();
  BiquadFilter fresh(48000.0f, FilterType::HighPass);
  fresh.set_param("cutoff", 3000.0f);
  fresh.set_param("resonance", 2.0f);
  // Exact vector equality, so any leftover memory after reset() would show.
  EXPECT_EQ(run(used, noise), run(fresh, noise));
}

TEST(BiquadFilterTest, ParameterChangesKeepTheMemories) {
  BiquadFilter f(48000.0f, FilterType::LowPass);
  // 0.1 s of constant 1 at the default 1000 Hz cutoff, leaving both memories near 1.
  run(f, std::vector<float>(4800, 1.0f));
  f.set_param("cutoff", 500.0f);
  // Settled at DC, the new low-pass continues from 1 instead of restarting at 0.
  EXPECT_NEAR(run(f, {1.0f})[0], 1.0f, 1e-3f);
}

}  // namespace
}  // namespace tonalith
