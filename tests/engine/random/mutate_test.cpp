/*
 * Checks mutate_graph, which copies a graph under a new seed and rescales some parameter values by
 * a random factor whose spread is set by an amount. Structure, node kinds, parameter names and
 * their order, and every pan value must survive. Each non-pan parameter draws a wide word against
 * a threshold of amount * 0.6 and, when the word falls below it, a second word for the factor. The
 * last test replays that draw order with RandomStream and compares every value exactly after
 * clamping to [0.001, 20000].
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/graph/random.h"

namespace tonalith {
namespace {

// Builds a Reverb-kind node holding only the given parameters, so a test controls exactly which
// names draw.
GraphNode node_with(std::uint32_t id, std::initializer_list<std::pair<const char*, float>> params) {
  GraphNode node{id, NodeKind::unit(NodeKind::Tag::Reverb), {}};
  for (const auto& [name, value] : params) node.params.set(name, value);
  return node;
}

// One node holding `count` parameters of the same value.
SoundGraph uniform_graph(int count, float value) {
  SoundGraph g;
  // Parameters named p0, p1 and so on give count independent draws on one Delay node.
  GraphNode node{0, NodeKind::unit(NodeKind::Tag::Delay), {}};
  for (int i = 0; i < count; ++i) node.params.set("p" + std::to_string(i), value);
  g.nodes.push_back(node);
  return g;
}

TEST(MutateGraph, AmountZeroChangesOnlyTheSeed) {
  const SoundGraph g = generate_random_graph(0, 4, true);
  SoundGraph expected = g;
  expected.seed = 777;
  // Amount 0 still yields a copy with the new seed, but every value stays unchanged.
  EXPECT_EQ(mutate_graph(g, 777, 0.0f), expected);
}

TEST(MutateGraph, KeepsStructureAndPansAndTakesTheNewSeed) {
  const SoundGraph g = generate_random_graph(42, 4, false);
  SoundGraph m = g;
  // Twenty chained mutations give pans twenty chances to move; the result carries the seed of the
  // last call.
  for (std::uint64_t seed = 1; seed <= 20; ++seed) m = mutate_graph(m, seed, 0.3f);
  EXPECT_EQ(m.seed, 20u);
  EXPECT_EQ(m.connections, g.connections);
  ASSERT_EQ(m.nodes.size(), g.nodes.size());
  bool any_changed = false;
  for (std::size_t i = 0; i < g.nodes.size(); ++i) {
    EXPECT_EQ(m.nodes[i].id, g.nodes[i].id);
    EXPECT_EQ(m.nodes[i].kind, g.nodes[i].kind);
    ASSERT_EQ(m.nodes[i].params.size(), g.nodes[i].params.size());
    // Both parameter lists are walked side by side, so names must also keep their order.
    auto it = m.nodes[i].params.begin();
    for (const auto& [name, value] : g.nodes[i].params) {
      EXPECT_EQ(it->first, name);
      if (name == "pan") {
        EXPECT_EQ(it->second, value);
      }
      any_changed |= it->second != value;
      ++it;
    }
  }
  EXPECT_TRUE(any_changed);
}

TEST(MutateGraph, SameSeedAndAmountGiveTheSameResult) {
  const SoundGraph g = generate_random_graph(9, 4, true);
  EXPECT_EQ(mutate_graph(g, 5, 0.3f), mutate_graph(g, 5, 0.3f));
  EXPECT_NE(mutate_graph(g, 5, 0.3f), mutate_graph(g, 6, 0.3f));
}

TEST(MutateGraph, PanDrawsNothing) {
  SoundGraph with_pan, without_pan;
  with_pan.nodes = {node_with(0, {{"pan", 0.3f}}),
                    node_with(1, {{"mix", 0.5f}, {"pan", 0.7f}, {"damping", 0.4f}})};
  without_pan.nodes = {node_with(0, {}), node_with(1, {{"mix", 0.5f}, {"damping", 0.4f}})};
  // Skipping pan takes no draw, so node 1's mix and damping get the same values whether or not pan
  // sits between them; amount 1 makes changes frequent.
  for (std::uint64_t seed = 0; seed < 64; ++seed) {
    const SoundGraph a = mutate_graph(with_pan, seed, 1.0f);
    const SoundGraph b = mutate_graph(without_pan, seed, 1.0f);
    EXPECT_EQ(*a.nodes[1].params.find("mix"), *b.nodes[1].params.find("mix"));
    EXPECT_EQ(*a.nodes[1].params.find("damping"), *b.nodes[1].params.find("damping"));
    EXPECT_EQ(*a.nodes[1].params.find("pan"), 0.7f);
  }
}

TEST(MutateGraph, ChangesAboutAmountTimesPointSixWithinTheFactorRange) {
  // Each value changes with probability 0.3 * 0.6 = 0.18, and the factor 1 + 0.3 * f with f in
  // [-1, 1) keeps 100 in [70, 130); 0.03 is about five standard deviations of the changed fraction
  // over 4000 values.
  const SoundGraph g = uniform_graph(4000, 100.0f);
  const SoundGraph m = mutate_graph(g, 2024, 0.3f);
  int changed = 0;
  for (const auto& [name, value] : m.nodes[0].params) {
    if (value == 100.0f) continue;
    ++changed;
    EXPECT_GE(value, 70.0f) << name;
    EXPECT_LT(value, 130.0f) << name;
  }
  EXPECT_NEAR(changed / 4000.0, 0.18, 0.03);
}

TEST(MutateGraph, ClampsOnlyChangedValues) {
  struct Case {
    float value, amount, low, high;
  };
  // A changed value lands in [low, high]; an unchanged one keeps its value
  // even outside the clamp range.
  const Case cases[] = {
      {0.0f, 1.0f, 0.001f, 0.001f},
      {0.0001f, 0.3f, 0.001f, 0.001f},
      {18000.0f, 0.5f, 9000.0f, 20000.0f},
      {30000.0f, 0.3f, 20000.0f, 20000.0f},
  };
  // Worked cases: 0 times any factor is 0, clamped up to 0.001; 0.0001 scaled by [0.7, 1.3) stays
  // below 0.001; 18000 at amount 0.5 spans [9000, 27000), so factors above about 1.11 clamp to
  // 20000; 30000 at 0.3 spans [21000, 39000), all clamped to 20000.
  for (const Case& c : cases) {
    const SoundGraph m = mutate_graph(uniform_graph(500, c.value), 31, c.amount);
    int changed = 0;
    bool hit_upper = false;
    for (const auto& [name, value] : m.nodes[0].params) {
      if (value == c.value) continue;
      ++changed;
      EXPECT_GE(value, c.low) << c.value;
      EXPECT_LE(value, c.high) << c.value;
      // Each case must reach its high bound at least once, showing that the clamp was applied and
      // not merely that values stayed in range.
      hit_upper |= value == c.high;
    }
    // Between 50 and 500 changed values out of 500 rules out both no mutation and mutation of
    // every value.
    EXPECT_GT(changed, 50) << c.value;
    EXPECT_LT(changed, 500) << c.value;
    EXPECT_TRUE(hit_upper) << c.value;
  }
}

// Products of two floats and sums with 1 are exact in double, so rounding
// each to float gives the separately rounded single-precision operations,
// whatever the compiler does with the code under test.
float rounded_mutation(float value, float amount, float f) {
  const float scaled = static_cast<float>(static_cast<double>(amount) * f);
  const float factor = static_cast<float>(static_cast<double>(scaled) + 1.0);
  return static_cast<float>(static_cast<double>(factor) * value);
}

TEST(MutateGraph, FollowsTheDrawOrderWithSeparatelyRoundedArithmetic) {
  const float amount = 0.3f;
  // The threshold comes from amount widened to double and then multiplied by 0.6, so 0.3f's exact
  // double value is used, not 0.3.
  const std::uint64_t threshold =
      RandomStream::bernoulli_threshold(static_cast<double>(amount) * 0.6);
  SoundGraph g;
  g.nodes = {
      node_with(0, {{"frequency", 1771.61975f}, {"pan", 0.4f}, {"amplitude", 0.624386787f}}),
      node_with(1, {{"rate", 0.0318292938f}, {"depth", 1030.15234f}, {"mix", 0.262302935f}})};
  for (std::uint64_t seed = 0; seed < 200; ++seed) {
    const SoundGraph m = mutate_graph(g, seed, amount);
    // A fresh stream with the same seed replays the draws in node order and, within a node, in
    // parameter iteration order.
    RandomStream rng(seed);
    for (std::size_t i = 0; i < g.nodes.size(); ++i) {
      auto out = m.nodes[i].params.begin();
      for (const auto& [name, value] : g.nodes[i].params) {
        float expected = value;
        if (name != "pan" && rng.next_wide() < threshold) {
          // word >> 9 keeps the top 23 bits, scaled to [0, 1) and mapped to [-1, 1); e.g.
          // 0x80000000 gives 2^22 * 2^-23 = 0.5 and so f = 0.
          const float f =
              static_cast<float>(static_cast<double>(rng.next_word() >> 9) * 0x1p-23 * 2.0 - 1.0);
          expected = std::clamp(rounded_mutation(value, amount, f), 0.001f, 20000.0f);
        }
        EXPECT_EQ(out->second, expected) << "seed " << seed << " " << name;
        ++out;
      }
    }
  }
}

}  // namespace
}  // namespace tonalith
