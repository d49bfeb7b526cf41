/*
 * Checks a stereo reverb node built from eight comb filters and four all-pass filters per channel.
 * The tests cover element lengths scaled from the sample rate, parameter defaults and clamping,
 * how room size and damping reach every comb, and the output on dry, impulse, reset and
 * block-processed input. They read the internal banks through the left_combs, right_combs,
 * left_allpasses and right_allpasses accessors. The block test copies those banks before
 * processing and steps the copies one sample at a time as an exact reference.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/nodes/reverb.h"

namespace tonalith {
namespace {

// Collects each element's size in bank order, so a whole bank compares against one literal list.
template <class Bank>
std::vector<std::size_t> lengths(const Bank& bank) {
  std::vector<std::size_t> v;
  for (const auto& element : bank) v.push_back(element.size());
  return v;
}

using Lengths = std::vector<std::size_t>;

TEST(ReverbTest, ElementLengthsAt44100) {
  const Reverb r(44100.0f);
  // Single precision makes the last two left combs one shorter than their tunings.
  EXPECT_EQ(lengths(r.left_combs()), (Lengths{1116, 1188, 1277, 1356, 1422, 1491, 1556, 1616}));
  // Right-channel lengths are the left tunings plus 23, e.g. 1139 against 1116; the last two sit
  // 24 above the left values shown because those left ones lost a sample.
  EXPECT_EQ(lengths(r.right_combs()), (Lengths{1139, 1211, 1300, 1379, 1445, 1514, 1580, 1640}));
  EXPECT_EQ(lengths(r.left_allpasses()), (Lengths{556, 441, 341, 225}));
  EXPECT_EQ(lengths(r.right_allpasses()), (Lengths{579, 464, 364, 248}));
}

TEST(ReverbTest, ElementLengthsAt48000AndTinyRates) {
  // At 48000 the 44100 lengths scale by 48000/44100 and round down: 1116 becomes 1214.69, stored
  // as 1214, and 1277 becomes 1389.93, stored as 1389.
  EXPECT_EQ(lengths(Reverb(48000.0f).left_combs()),
            (Lengths{1214, 1293, 1389, 1475, 1547, 1622, 1694, 1760}));
  // Every element keeps at least one slot.
  EXPECT_EQ(lengths(Reverb(1.0f).left_allpasses()), (Lengths{1, 1, 1, 1}));
}

TEST(ReverbTest, DefaultsAndClamps) {
  Reverb r(48000.0f);
  EXPECT_EQ(r.mix(), 0.3f);
  EXPECT_EQ(r.room_size(), 0.8f);
  EXPECT_EQ(r.damping(), 0.4f);
  for (const auto& comb : r.left_combs()) {
    // The combs carry the defaults right after construction, without any set_param call.
    EXPECT_EQ(comb.feedback(), 0.84f);
    EXPECT_EQ(comb.damp1(), 0.4f);
    EXPECT_EQ(comb.damp2(), 0.6f);
  }
  // Out-of-range values are clamped to [0, 1]; "Mix" differs only in case and is not recognised,
  // so mix stays at its clamped 1.0.
  r.set_param("mix", 1.5f);
  r.set_param("room_size", -1.0f);
  r.set_param("damping", 2.0f);
  r.set_param("Mix", 0.1f);
  EXPECT_EQ(r.mix(), 1.0f);
  EXPECT_EQ(r.room_size(), 0.0f);
  EXPECT_EQ(r.damping(), 1.0f);
}

TEST(ReverbTest, RoomSizeAndDampingReachEveryComb) {
  struct Case {
    float room_size, damping, feedback;
  };
  // Expected feedback follows 0.7 * room_size + 0.28: 1.0 gives 0.98, 0.0 gives 0.28 and 0.5 gives
  // 0.63; a fresh reverb per case keeps earlier settings out.
  for (const Case c :
       {Case{1.0f, 0.25f, 0.98f}, Case{0.0f, 0.0f, 0.28f}, Case{0.5f, 1.0f, 0.63f}}) {
    Reverb r(44100.0f);
    r.set_param("room_size", c.room_size);
    r.set_param("damping", c.damping);
    for (const auto* bank : {&r.left_combs(), &r.right_combs()}) {
      for (const auto& comb : *bank) {
        // FLOAT_EQ allows a few ulps because feedback is computed, while damp1 and damp2 are
        // compared exactly.
        EXPECT_FLOAT_EQ(comb.feedback(), c.feedback) << "room " << c.room_size;
        EXPECT_EQ(comb.damp1(), c.damping);
        EXPECT_EQ(comb.damp2(), 1.0f - c.damping);
      }
    }
  }
}

TEST(ReverbTest, DryMixPassesTheInputUnchanged) {
  Reverb r(48000.0f);
  r.set_param("mix", 0.0f);
  std::vector<float> in(4000), out(4000);
  for (std::size_t i = 0; i < in.size(); ++i) in[i] = std::sin(0.01f * i);
  r.process(in.data(), out.data(), in.size());
  // With mix 0 the output is (1 - 0) * in + 0 * wet, so every sample must equal its input bit for
  // bit.
  EXPECT_EQ(out, in);
}

// The shortest comb (1116 at 44100) answers first: 0.015 scaled, through four
// all-passes (each -0.5 on a fresh input), averaged with the silent right bank.
TEST(ReverbTest, FirstEchoOfAnImpulse) {
  Reverb r(44100.0f);
  r.set_param("mix", 1.0f);
  // The output starts at 1.0, so any sample that process leaves unwritten fails the zero checks.
  std::vector<float> in(1200, 0.0f), out(1200, 1.0f);
  in[0] = 1.0f;
  r.process(in.data(), out.data(), in.size());
  for (std::size_t i = 0; i < 1116; ++i) ASSERT_EQ(out[i], 0.0f) << i;
  EXPECT_FLOAT_EQ(out[1116], 0.015f * 0.0625f * 0.5f);
}

TEST(ReverbTest, ResetSilencesTheTail) {
  Reverb r(44100.0f);
  r.set_param("mix", 1.0f);
  // 3000 samples of constant input pass the longest comb, 1640 samples at this rate, so reset has
  // real state to clear.
  std::vector<float> in(3000, 0.5f), out(3000);
  r.process(in.data(), out.data(), in.size());
  r.reset();
  std::vector<float> silence(3000, 0.0f);
  r.process(silence.data(), out.data(), out.size());
  // With mix 1 the output is all wet, so any leftover comb or all-pass state would show as a
  // non-zero sample.
  for (float v : out) ASSERT_EQ(v, 0.0f);
}

// The block form must give exactly what stepping every element once per
// sample gives, across buffer wraps, at odd block lengths, and at a rate
// whose combs are shorter than a block.
TEST(ReverbTest, BlocksMatchSampleBySampleElements) {
  // At 2000 Hz the shortest comb is about 50 samples (1116 * 2000 / 44100 is about 50.6), shorter
  // than most blocks here.
  for (const float rate : {48000.0f, 2000.0f}) {
    Reverb r(rate);
    r.set_param("room_size", 0.93f);
    r.set_param("damping", 0.27f);
    r.set_param("mix", 0.6f);
    // Copies of the banks taken before any processing serve as the reference; they keep their own
    // state and advance alongside the reverb.
    std::array<Comb, Reverb::kCombCount> left = r.left_combs(), right = r.right_combs();
    std::array<AllPass, Reverb::kAllPassCount> left_ap = r.left_allpasses(),
                                               right_ap = r.right_allpasses();
    std::mt19937 random(7);
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    // Uneven block sizes fed one after another to the same reverb make the buffer positions wrap
    // at different points inside blocks.
    for (const std::size_t n : {1u, 3u, 509u, 1000u, 2u, 257u, 4096u}) {
      std::vector<float> in(n), out(n);
      for (float& x : in) x = noise(random);
      r.process(in.data(), out.data(), n);
      for (std::size_t i = 0; i < n; ++i) {
        const float v = 0.015f * in[i];
        float l = 0.0f, rr = 0.0f;
        for (Comb& c : left) l += c.step(v);
        for (Comb& c : right) rr += c.step(v);
        for (AllPass& a : left_ap) l = a.step(l);
        for (AllPass& a : right_ap) rr = a.step(rr);
        // ASSERT_EQ needs the block path to use the same float operations in the same order: combs
        // summed in bank order, then the all-passes in sequence, then the two banks averaged.
        const float expected = (1.0f - 0.6f) * in[i] + 0.6f * ((l + rr) * 0.5f);
        ASSERT_EQ(out[i], expected) << rate << " " << n << " " << i;
      }
    }
  }
}

}  // namespace
}  // namespace tonalith
