/*
 * Implements the generator step: the state advances by a fixed increment and is scrambled, so the
 * sequence depends only on the seed.
 */
#include "app/src/visuals/seeded_random.h"

std::uint64_t SeededRandom::nextBits() {
  _state += 0x9E3779B97F4A7C15ULL;
  std::uint64_t z = _state;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

double SeededRandom::nextDouble() {
  return static_cast<double>(nextBits() >> 11) * 0x1.0p-53;
}
