/*
 * Implements the stream's block function and the samplers built on it. The constructor fills a
 * 16-word input with four constants and eight key words expanded from the seed. refill copies that
 * input, writes the 64-bit block counter into words 12 and 13, runs four double rounds, adds the
 * input back and resets the read index, so next_word hands out sixteen words per block. The
 * samplers only decide how many words each draw consumes and how those words become a value.
 */
#include "engine/graph/random_stream.h"

#include <bit>
#include <cmath>

namespace tonalith {
namespace {

constexpr std::uint32_t rotl(std::uint32_t v, int c) {
  return (v << c) | (v >> (32 - c));
}

inline void quarter_round(std::array<std::uint32_t, 16>& x, int a, int b, int c, int d) {
  x[a] += x[b];
  x[d] = rotl(x[d] ^ x[a], 16);
  x[c] += x[d];
  x[b] = rotl(x[b] ^ x[c], 12);
  x[a] += x[b];
  x[d] = rotl(x[d] ^ x[a], 8);
  x[c] += x[d];
  x[b] = rotl(x[b] ^ x[c], 7);
}

// PCG32 (XSH RR) outputs of the seed: the eight key words.
std::array<std::uint32_t, 8> expand_seed(std::uint64_t state) {
  constexpr std::uint64_t kMul = 6364136223846793005ull;
  constexpr std::uint64_t kInc = 11634580027462260723ull;
  std::array<std::uint32_t, 8> key{};
  for (std::uint32_t& word : key) {
    state = state * kMul + kInc;
    const auto xorshifted = static_cast<std::uint32_t>(((state >> 18) ^ state) >> 27);
    word = std::rotr(xorshifted, static_cast<int>(state >> 59));
  }
  return key;
}

}  // namespace

RandomStream::RandomStream(std::uint64_t seed) {
  // "expand 32-byte k"
  key_input_[0] = 0x61707865u;
  key_input_[1] = 0x3320646eu;
  key_input_[2] = 0x79622d32u;
  key_input_[3] = 0x6b206574u;
  const auto key = expand_seed(seed);
  for (std::size_t i = 0; i < key.size(); ++i) key_input_[4 + i] = key[i];
  // Words 12..15: counter (set per block) and stream 0.
}

void RandomStream::refill() {
  std::array<std::uint32_t, 16> input = key_input_;
  input[12] = static_cast<std::uint32_t>(counter_);
  input[13] = static_cast<std::uint32_t>(counter_ >> 32);
  // Advancing the counter once per refill makes each block follow on from the one before.
  ++counter_;

  block_ = input;
  for (int round = 0; round < 4; ++round) {  // four double rounds
    quarter_round(block_, 0, 4, 8, 12);
    quarter_round(block_, 1, 5, 9, 13);
    quarter_round(block_, 2, 6, 10, 14);
    quarter_round(block_, 3, 7, 11, 15);
    quarter_round(block_, 0, 5, 10, 15);
    quarter_round(block_, 1, 6, 11, 12);
    quarter_round(block_, 2, 7, 8, 13);
    quarter_round(block_, 3, 4, 9, 14);
  }
  for (std::size_t i = 0; i < block_.size(); ++i) block_[i] += input[i];
  index_ = 0;
}

float RandomStream::uniform(float low, float high) {
  const float scale = high - low;
  for (;;) {
    // The top 23 bits give f = k / 2^23 in [0, 1) exactly. unfused rounds f times scale before low
    // is added, and a result rounded up to high is redrawn; with low 0 and high 1, f itself is
    // returned.
    const float f = static_cast<float>(next_word() >> 9) * 0x1p-23f;
    const float r = unfused(f * scale) + low;
    if (r < high) return r;
  }
}

std::uint32_t RandomStream::pick32(std::uint32_t n) {
  // The zone is the largest n times a power of two that fits in 32 bits, minus 1: for n = 6 it is
  // 6·2^29 − 1, and a product whose low half is larger gets redrawn. For a power of two the shift
  // wraps to 0, so the zone becomes UINT32_MAX and no word is redrawn.
  const std::uint32_t zone = (n << std::countl_zero(n)) - 1u;
  for (;;) {
    const std::uint64_t m = static_cast<std::uint64_t>(next_word()) * n;
    if (static_cast<std::uint32_t>(m) <= zone) return static_cast<std::uint32_t>(m >> 32);
  }
}

std::uint64_t RandomStream::pick64(std::uint64_t n) {
  const std::uint64_t zone = (n << std::countl_zero(n)) - 1u;
  for (;;) {
    // Same scheme with two-word draws and a 128-bit product, whose high 64 bits are the index.
    const unsigned __int128 m = static_cast<unsigned __int128>(next_wide()) * n;
    if (static_cast<std::uint64_t>(m) <= zone) return static_cast<std::uint64_t>(m >> 64);
  }
}

std::uint64_t RandomStream::bernoulli_threshold(double p) {
  // NaN fails p > 0 and gives 0, so bernoulli never succeeds. p = 0.5 gives 2^63, which any wide
  // word below it passes.
  if (!(p > 0.0)) return 0;
  if (p >= 1.0) return UINT64_MAX;
  // Scaling by a power of two is exact; the conversion truncates.
  return static_cast<std::uint64_t>(p * 0x1p64);
}

}  // namespace tonalith
