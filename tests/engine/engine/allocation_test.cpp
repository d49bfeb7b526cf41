// Counts heap allocations to check that a steady-state block allocates
// nothing: process runs on the audio thread.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/engine/graph_builder.h"
#include "tests/support/counting_allocator.h"

using counting_allocator::allocations;
using counting_allocator::fail_countdown;

namespace tonalith {
namespace {

using namespace testing_support;

SoundGraph busy_graph() {
  SoundGraph g;
  const auto lfo = add(g, make_node(NodeKind::make_lfo(LfoShape::Sine), {{"rate", 3.0f}}));
  const auto drift = add(g, make_node(unit(Tag::Drift)));
  const auto fm =
      add(g, make_node(unit(Tag::FmVoice), {{"frequency", 110.0f}, {"mod_depth", 1.0f}}));
  const auto noise =
      add(g, make_node(NodeKind::make_noise(NoiseType::Pink), {{"amplitude", 0.1f}}));
  const auto filter =
      add(g, make_node(NodeKind::make_filter(FilterType::LowPass), {{"cutoff", 2000.0f}}));
  const auto delay = add(g, make_node(unit(Tag::Delay), {{"delay_time", 0.2f}}));
  const auto reverb = add(g, make_node(unit(Tag::Reverb)));
  audio(g, fm, filter);
  audio(g, noise, filter);
  audio(g, filter, delay);
  audio(g, delay, reverb);
  control(g, lfo, fm, "amplitude");
  control(g, drift, filter, "cutoff");
  control(g, lfo, reverb, "pan");
  return g;
}

// Without noise or drift, so that two engines render the same samples.
SoundGraph steady_graph() {
  SoundGraph g;
  const auto lfo = add(g, make_node(NodeKind::make_lfo(LfoShape::Sine), {{"rate", 3.0f}}));
  const auto fm = add(g, make_node(unit(Tag::FmVoice), {{"frequency", 110.0f}}));
  const auto delay = add(g, make_node(unit(Tag::Delay), {{"delay_time", 0.02f}}));
  const auto reverb = add(g, make_node(unit(Tag::Reverb)));
  audio(g, fm, delay);
  audio(g, delay, reverb);
  control(g, lfo, fm, "amplitude");
  return g;
}

TEST(GraphEngineAllocation, SteadyStateBlocksAllocateNothing) {
  GraphEngine engine(48000.0f, 512);
  engine.load_graph(busy_graph());
  std::vector<float> out(2 * 1024);
  engine.process(out.data(), out.size());  // grows to 1024 frames once

  const long before = allocations.load();
  for (std::size_t frames : {512u, 1024u, 64u, 1024u}) engine.process(out.data(), 2 * frames);
  EXPECT_EQ(allocations.load(), before);

  // A reload keeps the grown capacity for the new nodes.
  engine.load_graph(busy_graph());
  const long after_load = allocations.load();
  engine.process(out.data(), out.size());
  EXPECT_EQ(allocations.load(), after_load);
}

TEST(GraphEngineAllocation, ReservedFramesAllocateNothingOnFirstLongBlock) {
  GraphEngine engine(48000.0f, 512);
  engine.reserve_frames(4096);
  engine.load_graph(busy_graph());  // the reservation outlives loads
  std::vector<float> out(2 * 4096);

  const long before = allocations.load();
  engine.process(out.data(), out.size());
  engine.process(out.data(), 2 * 512);
  engine.process(out.data(), out.size());
  EXPECT_EQ(allocations.load(), before);
}

// The exports catch a failed load and keep the engine playing, so every
// allocation that can fail inside a load must leave a state a block can run.
TEST(GraphEngineAllocation, LoadFailingAtAnyAllocationLeavesARunnableEngine) {
  std::vector<float> out(2 * 512);
  const SoundGraph graph = busy_graph();
  for (long fail_at = 1;; ++fail_at) {
    GraphEngine engine(48000.0f, 512);
    engine.load_graph(graph);
    fail_countdown = fail_at;
    bool failed = false;
    try {
      engine.load_graph(graph);
    } catch (const std::bad_alloc&) {
      failed = true;
    }
    const bool armed = fail_countdown.exchange(0) == 0;
    if (!failed) {
      ASSERT_FALSE(armed) << "a failed allocation was swallowed";
      break;
    }
    EXPECT_EQ(engine.node_count(), 0u) << "failure at allocation " << fail_at;
    EXPECT_TRUE(engine.exec_order().empty()) << "failure at allocation " << fail_at;
    engine.set_global_param("master_rhythm", 2.0f);
    engine.process(out.data(), out.size());
    for (float x : out) ASSERT_TRUE(std::isfinite(x));
  }
}

// A long block whose growth runs out of memory is silence and leaves the
// engine as it was, so that the next long block grows it and renders.
TEST(GraphEngineAllocation, GrowthThatRunsOutOfMemoryIsRetried) {
  const SoundGraph graph = steady_graph();
  std::vector<float> expected(2 * 4096);
  GraphEngine fresh(48000.0f, 512);
  fresh.load_graph(graph);
  fresh.process(expected.data(), expected.size());

  std::vector<float> out(2 * 4096);
  for (long fail_at = 1;; ++fail_at) {
    GraphEngine engine(48000.0f, 512);
    engine.load_graph(graph);
    fail_countdown = fail_at;
    engine.process(out.data(), out.size());
    if (fail_countdown.exchange(0) != 0) break;  // grew without a failure
    for (float x : out) ASSERT_EQ(x, 0.0f) << "failure at allocation " << fail_at;
    engine.process(out.data(), out.size());
    ASSERT_EQ(out, expected) << "failure at allocation " << fail_at;
  }
}

}  // namespace
}  // namespace tonalith
