/*
 * Checks that Distortion blends the dry input with tanh of drive times input, weighted by mix, and
 * tests its defaults and the ranges set_param clamps drive and mix into.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/nodes/distortion.h"

namespace tonalith {
namespace {

// Spans negatives, zero, small values and values beyond ±1, so both the near-linear part of tanh
// and its saturation are exercised.
const std::vector<float> kRamp = {-3.0f, -1.0f, -0.25f, 0.0f, 0.1f, 0.5f, 1.0f, 4.0f};

std::vector<float> run(AudioNode& node, const std::vector<float>& in) {
  std::vector<float> out(in.size());
  node.process(in.data(), out.data(), in.size());
  return out;
}

TEST(DistortionTest, DryMixPassesTheInputUnchanged) {
  Distortion d;
  d.set_param("mix", 0.0f);
  d.set_param("drive", 30.0f);
  EXPECT_EQ(run(d, kRamp), kRamp);
}

TEST(DistortionTest, WetMixIsTanhOfDrivenInput) {
  struct Case {
    float drive, mix;
  };
  for (const Case c : {Case{1.0f, 1.0f}, Case{2.0f, 1.0f}, Case{10.0f, 0.5f}}) {
    Distortion d;
    d.set_param("drive", c.drive);
    d.set_param("mix", c.mix);
    const auto out = run(d, kRamp);
    for (std::size_t i = 0; i < kRamp.size(); ++i) {
      const double x = kRamp[i];
      // Example: drive 10, mix 0.5, x 0.1 gives 0.05 + 0.5·tanh(1) ≈ 0.4308.
      EXPECT_NEAR(out[i], (1.0 - c.mix) * x + c.mix * std::tanh(c.drive * x), 1e-6)
          << "drive " << c.drive << " x " << x;
    }
  }
}

TEST(DistortionTest, DefaultsAndClamps) {
  Distortion d;
  EXPECT_EQ(d.drive(), 2.0f);
  EXPECT_EQ(d.mix(), 1.0f);
  struct Case {
    const char* name;
    float value, drive, mix;
  };
  // Drive is clamped to [1, 50] and mix to [0, 1]; the wrong-case name Drive leaves the defaults 2
  // and 1. Each case uses a fresh node so values never carry over.
  const Case cases[] = {{"drive", 0.5f, 1.0f, 1.0f}, {"drive", 80.0f, 50.0f, 1.0f},
                        {"drive", 7.0f, 7.0f, 1.0f}, {"mix", -1.0f, 2.0f, 0.0f},
                        {"mix", 1.5f, 2.0f, 1.0f},   {"Drive", 9.0f, 2.0f, 1.0f}};
  for (const Case& c : cases) {
    Distortion node;
    node.set_param(c.name, c.value);
    EXPECT_EQ(node.drive(), c.drive) << c.name << " " << c.value;
    EXPECT_EQ(node.mix(), c.mix) << c.name << " " << c.value;
  }
  // set_drive_raw skips the clamp: 0.25 is below the drive floor of 1 yet is stored as given.
  d.set_drive_raw(0.25f);
  EXPECT_EQ(d.drive(), 0.25f);
}

}  // namespace
}  // namespace tonalith
