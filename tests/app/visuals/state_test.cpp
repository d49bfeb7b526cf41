// The animation state of the particle and starfall schemes, driven by a
// fake clock on a small canvas.
#include "app/src/visuals/build_schemes.h"
#include "app/src/visuals/drift_particles_scheme.h"
#include "app/src/visuals/seeded_random.h"
#include "app/src/visuals/starfall_scheme.h"

#include <gtest/gtest.h>

#include <QImage>

#include <numbers>
#include <vector>

namespace {

// Paints frames on a small image at chosen times.
class Frames {
 public:
  // Clears the image before each frame, so only this paint's pixels remain. The size handed to the
  // scheme may differ from the 12×10 image, which lets tests pass empty or negative sizes while
  // the canvas stays valid. The defaults paint paused at level 0.
  void paint(VisualScheme& scheme, double time, QSizeF size = QSizeF(12, 10), bool playing = false,
             double level = 0.0) {
    _image.fill(Qt::transparent);
    _canvas.begin(&_image);
    VisualData data;
    data.time = time;
    data.playing = playing;
    data.level = level;
    scheme.paint(_canvas, size, data);
    _canvas.end();
  }

 private:
  // One image and one canvas are reused across frames; begin and end bracket each paint.
  QImage _image{12, 10, QImage::Format_ARGB32_Premultiplied};
  VisualCanvas _canvas;
};

// The arrangement the generator's next 6·count doubles make.
std::vector<DriftParticlesScheme::Particle> expectedParticles(SeededRandom& random, int count) {
  // Takes six doubles per particle in the order x, y, size, speed, phase, hue, so size lands in
  // [0.4, 1.6), speed in [0.008, 0.033) and phase in [0, 2π). A different draw order in the scheme
  // shows up as a mismatch.
  std::vector<DriftParticlesScheme::Particle> particles;
  for (int i = 0; i < count; ++i) {
    DriftParticlesScheme::Particle p;
    p.x = random.nextDouble();
    p.y = random.nextDouble();
    p.size = 0.4 + 1.2 * random.nextDouble();
    p.speed = 0.008 + 0.025 * random.nextDouble();
    p.phase = 2.0 * std::numbers::pi * random.nextDouble();
    p.hue = random.nextDouble();
    particles.push_back(p);
  }
  return particles;
}

// Same six-draw pattern for streaks, with length in [0.04, 0.14) and speed in [0.15, 0.5).
std::vector<StarfallScheme::Streak> expectedStreaks(SeededRandom& random, int count) {
  std::vector<StarfallScheme::Streak> streaks;
  for (int i = 0; i < count; ++i) {
    StarfallScheme::Streak p;
    p.x = random.nextDouble();
    p.y = random.nextDouble();
    p.length = 0.04 + 0.1 * random.nextDouble();
    p.speed = 0.15 + 0.35 * random.nextDouble();
    p.phase = 2.0 * std::numbers::pi * random.nextDouble();
    p.hue = random.nextDouble();
    streaks.push_back(p);
  }
  return streaks;
}

// Compares x, y, speed, phase and hue with exact equality; size and length are left out.
template <typename T>
void expectSameArrangement(const std::vector<T>& actual, const std::vector<T>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < actual.size(); ++i) {
    EXPECT_EQ(actual[i].x, expected[i].x) << i;
    EXPECT_EQ(actual[i].y, expected[i].y) << i;
    EXPECT_EQ(actual[i].speed, expected[i].speed) << i;
    EXPECT_EQ(actual[i].phase, expected[i].phase) << i;
    EXPECT_EQ(actual[i].hue, expected[i].hue) << i;
  }
}

}  // namespace

// Particles are made on the first paint with a real size, from a generator seeded with 7. At time
// 0 no time has passed, so the arrangement is exactly the draws.
TEST(DriftParticles, FirstPaintMakesSeventyFromTheSeededGenerator) {
  DriftParticlesScheme scheme;
  Frames frames;
  EXPECT_TRUE(scheme.particles().empty());
  frames.paint(scheme, 0.0);  // no time has passed, so nothing moves
  SeededRandom random(7);
  expectSameArrangement(scheme.particles(), expectedParticles(random, 70));
  for (const auto& p : scheme.particles()) {
    EXPECT_GE(p.size, 0.4);
    EXPECT_LT(p.size, 1.6);
  }
}

// An empty or negative size returns before the clock is touched. The later real frame therefore
// steps 1.05 − 1.0 = 0.05 and, paused, each particle rises by speed·0.05·0.35.
TEST(DriftParticles, AnEmptySizeMakesNothingAndKeepsTheClock) {
  DriftParticlesScheme scheme;
  Frames frames;
  for (const QSizeF size : {QSizeF(0, 10), QSizeF(10, 0), QSizeF(-3, 5)}) {
    frames.paint(scheme, 2.0, size);
    EXPECT_TRUE(scheme.particles().empty());
    EXPECT_EQ(scheme.lastTime(), 0.0);
  }
  frames.paint(scheme, 1.0);
  const auto before = scheme.particles();
  frames.paint(scheme, 1.05, QSizeF(0, 0));
  EXPECT_EQ(scheme.lastTime(), 1.0);
  expectSameArrangement(scheme.particles(), before);
  // The next paint with a real size creates nothing new and moves from 1.0.
  frames.paint(scheme, 1.05);
  EXPECT_EQ(scheme.lastTime(), 1.05);
  EXPECT_NEAR(scheme.particles()[0].y, before[0].y - before[0].speed * 0.05 * 0.35, 1e-12);
}

// The jump from 0 to 7 is clamped to 0.1. Particles that would pass −0.05 re-enter instead and are
// not checked here.
TEST(DriftParticles, AFrameGapMovesByATenthOfASecondAtMost) {
  DriftParticlesScheme scheme;
  Frames frames;
  frames.paint(scheme, 0.0);
  const auto before = scheme.particles();
  frames.paint(scheme, 7.0);  // paused: a third of the speed and no burst
  ASSERT_EQ(scheme.lastTime(), 7.0);
  for (size_t i = 0; i < before.size(); ++i) {
    const double expected = before[i].y - before[i].speed * 0.1 * 0.35;
    if (expected >= -0.05) {
      EXPECT_NEAR(scheme.particles()[i].y, expected, 1e-12) << i;
    }
  }
}

// mirror skips the 420 draws of the first arrangement, so its next double is the x the scheme
// gives the first re-entry. A particle moves at most 0.033·0.1·0.35 ≈ 0.00116 per frame, so the
// loop allows 2000 frames to see three re-entries.
TEST(DriftParticles, ARisenParticleReentersBelowInTheSameFrame) {
  DriftParticlesScheme scheme;
  Frames frames;
  frames.paint(scheme, 0.0);
  SeededRandom mirror(7);
  expectedParticles(mirror, 70);  // the draws of the first arrangement
  int reentries = 0;
  double t = 0.0;
  for (int frame = 0; frame < 2000 && reentries < 3; ++frame) {
    const auto before = scheme.particles();
    t += 0.1;
    frames.paint(scheme, t);
    for (size_t i = 0; i < before.size(); ++i) {
      const auto& p = scheme.particles()[i];
      const double moved = before[i].y - before[i].speed * 0.1 * 0.35;
      if (moved < -0.05) {
        ++reentries;
        EXPECT_EQ(p.y, 1.05);
        EXPECT_EQ(p.x, mirror.nextDouble()) << "takes the generator's next double, in list order";
      } else {
        EXPECT_NEAR(p.y, moved, 1e-12);
        EXPECT_EQ(p.x, before[i].x);
      }
    }
  }
  EXPECT_EQ(reentries, 3);
}

TEST(DriftParticles, ResetClearsAndTheGeneratorGoesOn) {
  DriftParticlesScheme scheme;
  Frames frames;
  frames.paint(scheme, 0.0);
  frames.paint(scheme, 0.05, QSizeF(12, 10), true, 1.0);
  EXPECT_NEAR(scheme.smoothedLevel(), 0.06, 1e-12);  // 1·clamp(1.2·0.05, 0, 1)
  // reset clears particles, clock and smoothed level but keeps the generator's position. The new
  // arrangement therefore comes from draws 421 to 840 of seed 7.
  scheme.reset();
  EXPECT_TRUE(scheme.particles().empty());
  EXPECT_EQ(scheme.lastTime(), 0.0);
  EXPECT_EQ(scheme.smoothedLevel(), 0.0);
  frames.paint(scheme, 0.0);
  SeededRandom mirror(7);
  expectedParticles(mirror, 70);
  expectSameArrangement(scheme.particles(), expectedParticles(mirror, 70));
}

// Streaks come from a generator seeded with 13, 46 of them. The zero-width paint first shows
// creation waits for a real size.
TEST(Starfall, FirstPaintMakesFortySixFromTheSeededGenerator) {
  StarfallScheme scheme;
  Frames frames;
  EXPECT_TRUE(scheme.streaks().empty());
  frames.paint(scheme, 0.0, QSizeF(0, 10));
  EXPECT_TRUE(scheme.streaks().empty());
  frames.paint(scheme, 0.0);
  SeededRandom random(13);
  expectSameArrangement(scheme.streaks(), expectedStreaks(random, 46));
}

// Streaks fall: y grows by speed·0.1·0.4 per clamped step. Once the tail (y − length) passes 1.05,
// the streak restarts at −0.05 with a new x. The zero-height paint at 3.0 leaves the clock at 0,
// so the first real step is from 0.
TEST(Starfall, StreaksFallAtMostATenthOfASecondAndReenterAboveOnceGone) {
  StarfallScheme scheme;
  Frames frames;
  frames.paint(scheme, 0.0);
  frames.paint(scheme, 3.0, QSizeF(12, 0));
  EXPECT_EQ(scheme.lastTime(), 0.0);
  SeededRandom mirror(13);
  expectedStreaks(mirror, 46);
  int reentries = 0;
  double t = 0.0;
  for (int frame = 0; frame < 2000 && reentries < 3; ++frame) {
    const auto before = scheme.streaks();
    t += frame == 0 ? 5.0 : 0.1;  // the first step is a long gap, clamped to 0.1
    frames.paint(scheme, t);
    for (size_t i = 0; i < before.size(); ++i) {
      const auto& p = scheme.streaks()[i];
      const double moved = before[i].y + before[i].speed * 0.1 * 0.4;
      if (moved - before[i].length > 1.05) {
        ++reentries;
        EXPECT_EQ(p.y, -0.05);
        EXPECT_EQ(p.x, mirror.nextDouble());
      } else {
        EXPECT_NEAR(p.y, moved, 1e-12);
        EXPECT_EQ(p.x, before[i].x);
      }
    }
  }
  EXPECT_EQ(reentries, 3);
  // After reset, mirror (already past the re-entry draws) must still match, showing reset keeps
  // the generator going.
  scheme.reset();
  EXPECT_TRUE(scheme.streaks().empty());
  EXPECT_EQ(scheme.lastTime(), 0.0);
  frames.paint(scheme, 0.0);
  expectSameArrangement(scheme.streaks(), expectedStreaks(mirror, 46));
}

// Indices 2 and 4 are the particle and starfall schemes in selector order. Each list builds its
// own generators from the same seeds, so both paint the same arrangements.
TEST(BuildSchemes, TwoListsStartWithTheSameArrangements) {
  auto first = buildSchemes();
  auto second = buildSchemes();
  Frames frames;
  for (auto* list : {&first, &second}) {
    frames.paint(*(*list)[2], 0.0);
    frames.paint(*(*list)[4], 0.0);
  }
  const auto& a = static_cast<DriftParticlesScheme&>(*first[2]);
  const auto& b = static_cast<DriftParticlesScheme&>(*second[2]);
  expectSameArrangement(a.particles(), b.particles());
  const auto& c = static_cast<StarfallScheme&>(*first[4]);
  const auto& d = static_cast<StarfallScheme&>(*second[4]);
  expectSameArrangement(c.streaks(), d.streaks());
}
