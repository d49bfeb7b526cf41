/*
 * Checks thread_uniform, a per-thread uniform generator: 100000 draws must fall in [0, 1) with
 * each tenth holding near 10000, and two threads, or a thread and the main thread, must produce
 * different first 64 values.
 */
#include "engine/nodes/thread_random.h"

#include <gtest/gtest.h>

#include <array>
#include <thread>
#include <vector>

namespace tonalith {
namespace {

std::vector<float> draw(std::size_t n) {
  std::vector<float> v(n);
  for (auto& x : v) x = thread_uniform();
  return v;
}

TEST(ThreadUniformTest, UniformInUnitInterval) {
  constexpr int kBins = 10;
  std::array<int, kBins> histogram{};
  const auto values = draw(100000);
  for (float u : values) {
    ASSERT_GE(u, 0.0f);
    ASSERT_LT(u, 1.0f);
    ++histogram[static_cast<int>(u * kBins)];
  }
  for (int count : histogram) EXPECT_NEAR(count, 10000, 600);
}

TEST(ThreadUniformTest, EachThreadHasItsOwnSeed) {
  std::vector<float> a, b;
  std::thread ta([&] { a = draw(64); });
  std::thread tb([&] { b = draw(64); });
  ta.join();
  tb.join();
  EXPECT_NE(a, b);
  EXPECT_NE(a, draw(64));
}

}  // namespace
}  // namespace tonalith
