/*
 * Tests AdsrEnvelope: it stays silent until note_on, clamps its stage times and sustain level,
 * ignores unknown names, and steps linearly through attack, decay, sustain and release, while
 * reset returns it to Idle at once.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/nodes/envelope.h"

namespace tonalith {
namespace {

using Stage = AdsrEnvelope::Stage;

// Without note_on the envelope stays Idle and writes zeros over both the 0.5 input and the
// prefilled 1.0 output; neither setting sustain nor calling reset starts it.
TEST(AdsrEnvelopeTest, AGraphEnvelopeSilencesItsInput) {
  AdsrEnvelope env(48000.0f);
  EXPECT_EQ(env.stage(), Stage::Idle);
  std::vector<float> in(512, 0.5f), out(512, 1.0f);
  for (int block = 0; block < 4; ++block) {
    env.process(in.data(), out.data(), out.size());
    for (float v : out) ASSERT_EQ(v, 0.0f);
    env.set_param("sustain", 1.0f);
    env.reset();
  }
  EXPECT_EQ(env.stage(), Stage::Idle);
}

TEST(AdsrEnvelopeTest, ParameterClamps) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    float value, stored;
  };
  // Times have a floor of 0.001 s that catches zero, negatives and NaN alike, with no ceiling up
  // to 9 s; sustain is clamped to [0, 1].
  const Case cases[] = {
      {"attack", 0.0f, 0.001f},  {"attack", -1.0f, 0.001f}, {"attack", nan, 0.001f},
      {"attack", 2.0f, 2.0f},    {"decay", 0.0f, 0.001f},   {"release", -4.0f, 0.001f},
      {"release", 9.0f, 9.0f},   {"sustain", 1.5f, 1.0f},   {"sustain", -0.2f, 0.0f},
      {"sustain", 0.25f, 0.25f},
  };
  for (const Case& c : cases) {
    AdsrEnvelope env(48000.0f);
    env.set_param(c.name, c.value);
    const std::string name = c.name;
    const float stored = name == "attack"    ? env.attack()
                         : name == "decay"   ? env.decay()
                         : name == "sustain" ? env.sustain()
                                             : env.release();
    EXPECT_EQ(stored, c.stored) << c.name << " " << c.value;
  }
  AdsrEnvelope env(48000.0f);
  env.set_param("sustain", nan);
  EXPECT_TRUE(std::isnan(env.sustain())) << "NaN passes a clamp";
}

TEST(AdsrEnvelopeTest, DefaultsAndUnknownNames) {
  AdsrEnvelope env(48000.0f);
  // Wrong-case and unknown names are ignored, so every value below is still its default.
  env.set_param("Attack", 3.0f);
  env.set_param("hold", 3.0f);
  EXPECT_EQ(env.attack(), 0.01f);
  EXPECT_EQ(env.decay(), 0.1f);
  EXPECT_EQ(env.sustain(), 0.7f);
  EXPECT_EQ(env.release(), 0.3f);
  EXPECT_EQ(env.level(), 0.0f);
}

// Rates and times chosen so that every per-sample step is exact.
TEST(AdsrEnvelopeTest, StagesWhenGated) {
  // At 1024 Hz the attack rises 1/8 per sample, the decay falls 0.5 over 64 samples at 1/128 each,
  // and the release falls 1/128 each from 0.5.
  AdsrEnvelope env(1024.0f);
  env.set_param("attack", 0.0078125f);  // 8 samples
  env.set_param("decay", 0.0625f);      // 64 samples
  env.set_param("sustain", 0.5f);
  env.set_param("release", 0.0625f);  // 64 samples, by sustain
  float one = 1.0f, out = 0.0f;
  auto step = [&] {
    env.process(&one, &out, 1);
    return out;
  };

  env.note_on();
  for (int i = 1; i <= 7; ++i) ASSERT_EQ(step(), 0.125f * i);
  // The eighth step lands exactly on 1.0 and switches the stage to Decay.
  ASSERT_EQ(step(), 1.0f);
  EXPECT_EQ(env.stage(), Stage::Decay);
  for (int i = 1; i <= 63; ++i) ASSERT_EQ(step(), 1.0f - i / 128.0f);
  ASSERT_EQ(step(), 0.5f);
  EXPECT_EQ(env.stage(), Stage::Sustain);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(step(), 0.5f);

  env.note_off();
  for (int i = 1; i <= 63; ++i) ASSERT_EQ(step(), 0.5f - i / 128.0f);
  // The 64th release step reaches 0 and the stage returns to Idle, so every later sample stays 0.
  ASSERT_EQ(step(), 0.0f);
  EXPECT_EQ(env.stage(), Stage::Idle);
  EXPECT_EQ(step(), 0.0f);

  env.note_on();
  step();
  // reset during the attack goes straight to Idle at level 0, with no release stage.
  env.reset();
  EXPECT_EQ(env.stage(), Stage::Idle);
  EXPECT_EQ(env.level(), 0.0f);
}

}  // namespace
}  // namespace tonalith
