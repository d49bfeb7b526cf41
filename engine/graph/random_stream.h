// The seeded word stream behind generation and mutation, with the samplers
// that turn its words into values. The stream is ChaCha8 keyed by PCG32
// output from the 64-bit seed, so every build on every machine draws the
// same numbers in the same order.
#pragma once

#include <array>
#include <cstdint>

namespace tonalith {

// Passes a product through memory so that no build setting (-ffp-contract,
// GNU dialect) can fuse it with a following add: draws must round each
// single-precision operation on its own to stay reproducible.
inline float unfused(float product) {
  volatile float stored = product;
  return stored;
}

// ChaCha8 word stream: block counter from 0, stream number 0, words in
// block order.
class RandomStream {
 public:
  explicit RandomStream(std::uint64_t seed);

  std::uint32_t next_word() {
    if (index_ == block_.size()) refill();
    return block_[index_++];
  }

  // Two words, the first as the low half.
  std::uint64_t next_wide() {
    const std::uint64_t low = next_word();
    const std::uint64_t high = next_word();
    return low | (high << 32);
  }

  // U[low, high) in single precision; repeats the draw while rounding
  // lands on high.
  float uniform(float low, float high);

  // (word >> 8) / 2^24, exact, in [0, 1).
  float unit_float() { return static_cast<float>(next_word() >> 8) * 0x1p-24f; }

  // True with probability p: one wide word compared with trunc(p * 2^64).
  bool bernoulli(double p) { return bernoulli_below(bernoulli_threshold(p)); }
  bool bernoulli_below(std::uint64_t threshold) { return next_wide() < threshold; }

  // Unbiased index below n (n > 0), by rejection of the low product half.
  std::uint32_t pick32(std::uint32_t n);
  std::uint64_t pick64(std::uint64_t n);

  // trunc(p * 2^64), exact; p <= 0 or NaN gives 0, p >= 1 the largest value.
  static std::uint64_t bernoulli_threshold(double p);

 private:
  void refill();

  std::array<std::uint32_t, 16> key_input_{};  // the block's input state
  std::array<std::uint32_t, 16> block_{};
  std::uint64_t counter_ = 0;
  std::size_t index_ = 16;
};

}  // namespace tonalith
