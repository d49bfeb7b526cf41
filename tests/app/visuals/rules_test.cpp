// The rules all schemes share, the generator behind the seeded arrangements
// and the list of schemes.
#include "app/src/visuals/build_schemes.h"
#include "app/src/visuals/scheme_rules.h"
#include "app/src/visuals/seeded_random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>

using namespace visuals;

namespace {

// Sample i holds i/1000, so a read value names the index it came from: 0.128 means index 128 was
// read.
QList<float> ramp(int n) {
  QList<float> samples(n);
  for (int i = 0; i < n; ++i) samples[i] = static_cast<float>(i) / 1000.0f;
  return samples;
}

}  // namespace

// With no samples the cases expect 0.3·sin(2π·x + phase). With samples they expect the sample at
// x·255 rounded and clamped to the valid indices, its value clamped to [-1, 1] and the phase
// ignored.
TEST(SampleWave, ReadsTheNearestSampleOrTheStandbySine) {
  VisualData empty;
  VisualData wave;
  wave.waveform = ramp(256);
  VisualData loud;
  loud.waveform = {1.7f, -2.5f, 0.25f};
  // data points at one of the three inputs declared above, which outlive the table.
  struct Case {
    const VisualData* data;
    double x;
    double phase;
    double expected;
  };
  const Case cases[] = {
      {&empty, 0.0, 0.0, 0.0},
      {&empty, 0.25, 0.0, 0.3},                    // 0.3·sin(π/2)
      {&empty, 0.0, std::numbers::pi / 2.0, 0.3},  // the phase shifts the sine
      {&wave, 0.0, 5.0, 0.0},                      // oldest; the phase is not used
      {&wave, 1.0, 0.0, 0.255},                    // newest, index 255
      {&wave, 0.5, 0.0, 0.128},                    // 127.5 rounds away from zero
      {&wave, 0.499, 0.0, 0.127},                  // 127.245
      {&wave, -0.3, 0.0, 0.0},                     // clamped to the first index
      {&wave, 1.4, 0.0, 0.255},                    // clamped to the last index
      {&loud, 0.0, 0.0, 1.0},                      // 1.7 reads as 1
      {&loud, 0.5, 0.0, -1.0},                     // -2.5 reads as -1
      {&loud, 1.0, 0.0, 0.25},
  };
  // A tolerance of 1e-6 is far below the 0.001 step between neighbouring ramp samples, so a read
  // one index off fails.
  for (const Case& c : cases) {
    EXPECT_NEAR(_sampleWave(*c.data, c.x, c.phase), c.expected, 1e-6) << "x " << c.x;
  }
}

// Paused data gives 0 although level stays 0.7.
TEST(SmoothLevel, IsTheLevelOnlyWhilePlaying) {
  VisualData data;
  data.level = 0.7;
  data.playing = true;
  EXPECT_DOUBLE_EQ(_smoothLevel(data), 0.7);
  data.playing = false;
  EXPECT_DOUBLE_EQ(_smoothLevel(data), 0.0);
}

// Each alpha is opacity·255 rounded and clamped to [0, 255]: 0.5 gives 127.5 → 128, 0.546 gives
// 139.23 → 139, 1.3 clamps to 255 and −0.2 to 0.
TEST(Opacity, RoundsToTheNearestAlphaHalvesAwayFromZero) {
  const std::pair<double, int> cases[] = {
      {0.0, 0}, {0.1, 26}, {0.3, 77}, {0.5, 128}, {0.546, 139}, {1.0, 255}, {1.3, 255}, {-0.2, 0},
  };
  for (const auto& [opacity, alpha] : cases) EXPECT_EQ(opacityAlpha(opacity), alpha) << opacity;
  // atOpacity puts opacityAlpha(0.3) = 76.5 → 77 = 0x4D into the alpha byte and keeps the three
  // colour bytes.
  EXPECT_EQ(atOpacity(0xFF00BCD4, 0.3), 0x4D00BCD4u);
}

TEST(Blend, MixesEachChannelAndRoundsToTheNearestValue) {
  EXPECT_EQ(blend(0xFF4DD0E1, 0xFF7C4DFF, 0.0), 0xFF4DD0E1u);
  EXPECT_EQ(blend(0xFF4DD0E1, 0xFF7C4DFF, 1.0), 0xFF7C4DFFu);
  // 0x4D + (0x7C − 0x4D)/2 = 100.5 → 101; 0xD0 → 0x4D: 142.5 → 143; 0xE1 → 0xFF: 240.
  EXPECT_EQ(blend(0xFF4DD0E1, 0xFF7C4DFF, 0.5), qRgba(101, 143, 240, 255));
  // Alpha is mixed like the colour channels: 0.2·255 = 51 in all four.
  EXPECT_EQ(blend(0x00000000, 0xFFFFFFFF, 0.2), qRgba(51, 51, 51, 51));
}

// Exact comparisons, because the sequence is fully fixed by the seed; any change to the mixing or
// to how bits become a double fails here.
TEST(SeededRandom, FollowsTheSplitMix64Sequence) {
  SeededRandom zero(0);
  EXPECT_EQ(zero.nextBits(), 0xE220A8397B1DCDAFULL);  // the published first value for seed 0
  SeededRandom seven(7);
  EXPECT_EQ(seven.nextBits(), 0x63CBE1E459320DD7ULL);
  EXPECT_EQ(seven.nextBits(), 0x044C3CD7F43C661CULL);
  // A fresh generator with the same seed starts the sequence again rather than continuing from
  // seven.
  SeededRandom doubles(7);
  EXPECT_EQ(doubles.nextDouble(), 0.3898297483912715);
  EXPECT_EQ(doubles.nextDouble(), 0.01678829452815611);
  EXPECT_EQ(doubles.nextDouble(), 0.9007606806068834);
}

// ASSERT stops at the first of 10000 draws from seed 13 outside the half-open range [0, 1).
TEST(SeededRandom, DoublesStayBelowOne) {
  SeededRandom random(13);
  for (int i = 0; i < 10000; ++i) {
    const double v = random.nextDouble();
    ASSERT_GE(v, 0.0);
    ASSERT_LT(v, 1.0);
  }
}

// The other tests pick schemes by index (0 aurora, 1 nebula, 2 particles, 3 ripples, 4 starfall),
// so a change to this order changes which scheme they paint.
TEST(BuildSchemes, MakesSixFreshSchemesInSelectorOrder) {
  const auto first = buildSchemes();
  const auto second = buildSchemes();
  const std::pair<const char*, const char*> expected[] = {
      {"aurora", "极光丝带"},  {"nebula", "呼吸星云"},   {"particles", "漂移粒子"},
      {"ripples", "涟漪回声"}, {"starfall", "星雨流光"}, {"rays", "流光辐条"},
  };
  ASSERT_EQ(first.size(), 6u);
  ASSERT_EQ(second.size(), 6u);
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(first[i]->id(), QString::fromUtf8(expected[i].first));
    EXPECT_EQ(first[i]->name(), QString::fromUtf8(expected[i].second));
    // Distinct addresses show each call builds new objects, so state kept in one list's schemes
    // does not reach the other's.
    EXPECT_NE(first[i].get(), second[i].get());
  }
}
