/*
 * Pins down a seeded random stream: its first words for seed 0, reproducibility, how 64-bit draws
 * are built from two 32-bit words across block boundaries, exact Bernoulli thresholds, and the
 * mapping of words to uniform floats and bounded picks.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "engine/graph/random_stream.h"

namespace tonalith {
namespace {

TEST(RandomStream, SeedZeroBeginsWithKnownWords) {
  RandomStream rng(0);
  const std::array<std::uint32_t, 4> expected{0xA79A3B6Cu, 0xB585F767u, 0xBAD8C037u, 0x7746A55Fu};
  for (std::uint32_t word : expected) EXPECT_EQ(rng.next_word(), word);
}

TEST(RandomStream, SameSeedSameStreamAndSeedsDiffer) {
  RandomStream a(12345), b(12345), c(12346);
  bool differs = false;
  for (int i = 0; i < 200; ++i) {
    const std::uint32_t w = a.next_word();
    EXPECT_EQ(w, b.next_word());
    differs |= w != c.next_word();
  }
  EXPECT_TRUE(differs);
}

TEST(RandomStream, WideWordsAreConsecutiveWordsLowFirstAcrossBlocks) {
  // 15 single words leave one word in the block: the wide word straddles it.
  RandomStream words(7), mixed(7);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(mixed.next_word(), words.next_word());
  for (int i = 0; i < 40; ++i) {
    const std::uint64_t low = words.next_word();
    const std::uint64_t high = words.next_word();
    // Low word first: the first 32-bit word forms bits 0-31 and the next forms bits 32-63, even
    // when the pair spans two blocks.
    EXPECT_EQ(mixed.next_wide(), low | (high << 32)) << "wide word " << i;
  }
}

TEST(RandomStream, BernoulliThresholdsAreExact) {
  // The threshold equals p * 2^64 with only p's significand bits set: double 0.6 leaves the low 11
  // bits zero, 0.7f's 24-bit significand gives 0xB33333 followed by zeros, and 0.5 gives 2^63.
  EXPECT_EQ(RandomStream::bernoulli_threshold(0.6), 0x9999999999999800ull);
  EXPECT_EQ(RandomStream::bernoulli_threshold(static_cast<double>(0.7f)), 0xB333330000000000ull);
  EXPECT_EQ(RandomStream::bernoulli_threshold(0.0), 0u);
  EXPECT_EQ(RandomStream::bernoulli_threshold(0.5), 0x8000000000000000ull);
}

TEST(RandomStream, BernoulliZeroStillDrawsAWideWord) {
  RandomStream a(3), b(3);
  // Even p = 0 takes one wide word, so later draws stay aligned whatever p is.
  EXPECT_FALSE(a.bernoulli(0.0));
  b.next_wide();
  EXPECT_EQ(a.next_word(), b.next_word());
}

TEST(RandomStream, SeedZeroGivesPresetThreeAndStartRangeTwo) {
  RandomStream rng(0);
  // Golden values from the seed-0 stream, fixing how its first words map to bounded choices.
  EXPECT_EQ(rng.pick32(5), 3u);
  EXPECT_EQ(rng.pick64(3), 2u);
}

TEST(RandomStream, UniformUsesTheTopWordBitsAsFraction) {
  RandomStream a(11), b(11);
  for (int i = 0; i < 100; ++i) {
    // One word per draw: its top 23 bits form a fraction, scaled by high - low = 4 and offset by
    // low, all in float.
    const float expected = static_cast<float>(b.next_word() >> 9) * 0x1p-23f * 4.0f + 2.0f;
    EXPECT_EQ(a.uniform(2.0f, 6.0f), expected);
  }
}

TEST(RandomStream, UniformRetriesWhenRoundingReachesTheUpperBound) {
  // At 2^24 the spacing of floats is 2, so about half of the draws
  // round up to the excluded bound and must be taken again.
  const float low = 0x1p24f, high = 0x1p24f + 2.0f;
  RandomStream rng(5);
  // Each draw rounds either to low or to the excluded high, so only low may come back; 2000 calls
  // also show that the retries end.
  for (int i = 0; i < 2000; ++i) EXPECT_EQ(rng.uniform(low, high), low);
}

TEST(RandomStream, UnitFloatAndPicksStayInRange) {
  RandomStream rng(99);
  std::array<int, 6> seen32{};
  std::array<int, 7> seen64{};
  for (int i = 0; i < 3000; ++i) {
    const float u = rng.unit_float();
    EXPECT_GE(u, 0.0f);
    EXPECT_LT(u, 1.0f);
    const std::uint32_t k = rng.pick32(6);
    ASSERT_LT(k, 6u);
    ++seen32[k];
    const std::uint64_t m = rng.pick64(7);
    ASSERT_LT(m, 7u);
    ++seen64[m];
  }
  // Expected counts are 500 per value for 6 choices and about 429 for 7; the bounds only catch
  // values that are never or rarely picked.
  for (int count : seen32) EXPECT_GT(count, 400);
  for (int count : seen64) EXPECT_GT(count, 330);
}

}  // namespace
}  // namespace tonalith
