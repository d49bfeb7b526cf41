#pragma once

#include <cstdint>

// A small seedable generator whose sequence is fixed by its own definition
// (SplitMix64), so that the seeded arrangements of particles and streaks are
// the same with every compiler and standard library.
class SeededRandom {
 public:
  explicit SeededRandom(std::uint64_t seed) : _state(seed) {}

  // The next 64 random bits.
  std::uint64_t nextBits();
  // The next double, uniform in [0, 1): the top 53 bits times 2^-53.
  double nextDouble();

 private:
  std::uint64_t _state;
};
