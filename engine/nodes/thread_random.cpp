#include "engine/nodes/thread_random.h"

#include <chrono>
#include <random>

namespace tonalith {
namespace {

std::uint64_t splitmix64(std::uint64_t& x) noexcept {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

std::uint64_t seed_from_system() noexcept {
  try {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
  } catch (...) {
    // No entropy source: the clock and this thread's stack still differ
    // between threads and runs.
    int marker = 0;
    return static_cast<std::uint64_t>(
               std::chrono::high_resolution_clock::now().time_since_epoch().count()) ^
           reinterpret_cast<std::uintptr_t>(&marker);
  }
}

}  // namespace

ThreadRandom::ThreadRandom() noexcept {
  std::uint64_t seed = seed_from_system();
  for (auto& word : s_) word = static_cast<std::uint32_t>(splitmix64(seed) >> 32);
  if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;  // the all-zero state is a fixed point
}

ThreadRandom& ThreadRandom::for_this_thread() noexcept {
  thread_local ThreadRandom generator;
  return generator;
}

}  // namespace tonalith
