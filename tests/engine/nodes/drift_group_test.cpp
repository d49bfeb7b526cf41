// Drifts rendered together must match drifts rendered one after another,
// sample for sample and draw for draw. The thread's generator is saved and
// restored so that both renders see the same stream.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/nodes/modulator.h"
#include "engine/nodes/thread_random.h"

namespace tonalith {
namespace {

constexpr std::size_t kBlock = 512;

// Fast drifts at a low rate reach their targets every few hundred samples,
// so groups often end early with draws owed.
std::vector<Drift> make_drifts(std::size_t count) {
  std::vector<Drift> drifts;
  for (std::size_t k = 0; k < count; ++k) {
    drifts.emplace_back(8000.0f, 20.0f);
    drifts.back().set_param("depth", 0.5f + 0.25f * static_cast<float>(k));
  }
  return drifts;
}

bool same_bits(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

TEST(DriftGroup, MatchesDriftsRenderedOneAfterAnother) {
  for (const std::size_t count : {1u, 2u, 3u, 4u, 5u, 7u, 9u}) {
    SCOPED_TRACE(count);
    const std::vector<Drift> start = make_drifts(count);
    std::vector<Drift> alone = start;
    std::vector<Drift> together = start;
    std::vector<std::vector<float>> out_alone(count, std::vector<float>(kBlock));
    std::vector<std::vector<float>> out_together(count, std::vector<float>(kBlock));
    std::vector<Drift*> group;
    std::vector<float*> outputs;
    for (std::size_t k = 0; k < count; ++k) {
      group.push_back(&together[k]);
      outputs.push_back(out_together[k].data());
    }
    for (const std::size_t n : {kBlock, std::size_t{0}, std::size_t{1}, std::size_t{37}, kBlock}) {
      for (int block = 0; block < 20; ++block) {
        const ThreadRandom saved = ThreadRandom::for_this_thread();
        for (std::size_t k = 0; k < count; ++k) alone[k].process(nullptr, out_alone[k].data(), n);
        const ThreadRandom after_alone = ThreadRandom::for_this_thread();
        ThreadRandom::for_this_thread() = saved;
        Drift::process_group(group.data(), outputs.data(), count, n);
        // The generator has moved on exactly as far.
        ASSERT_EQ(ThreadRandom::for_this_thread().next(), ThreadRandom(after_alone).next());
        for (std::size_t k = 0; k < count; ++k) {
          ASSERT_TRUE(same_bits(out_alone[k], out_together[k])) << "drift " << k << ", n " << n;
          ASSERT_EQ(alone[k].current(), together[k].current());
          ASSERT_EQ(alone[k].target(), together[k].target());
        }
      }
    }
  }
}

}  // namespace
}  // namespace tonalith
