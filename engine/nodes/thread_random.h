// Per-thread uniform source for the noise and drift nodes: lock-free,
// seeded from the operating system once per thread, never reproducible.
#pragma once

#include <cstdint>

namespace tonalith {

// xoshiro128+: four words of state, a handful of instructions per draw. Only
// its upper bits, which are of full quality, are used.
class ThreadRandom {
 public:
  // The calling thread's generator, seeded on the thread's first use. Fetch it
  // once per block: thread-local access is not free in a shared library.
  static ThreadRandom& for_this_thread() noexcept;

  // One uniform float in [0, 1): 24 bits fill the mantissa exactly.
  float uniform() noexcept { return static_cast<float>(next() >> 8) * 0x1.0p-24f; }

  std::uint32_t next() noexcept {
    const std::uint32_t result = s_[0] + s_[3];
    const std::uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = (s_[3] << 11) | (s_[3] >> 21);
    return result;
  }

 private:
  ThreadRandom() noexcept;

  std::uint32_t s_[4];
};

// One draw from the calling thread's generator.
inline float thread_uniform() noexcept {
  return ThreadRandom::for_this_thread().uniform();
}

}  // namespace tonalith
