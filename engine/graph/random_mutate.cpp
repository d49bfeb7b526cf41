/*
 * Copies the graph and perturbs its parameters. Each non-pan value, in the params' iteration
 * order, spends one Bernoulli draw and, if taken, one factor draw, so that order fixes the result.
 */
#include <algorithm>

#include "engine/graph/random.h"

namespace tonalith {

SoundGraph mutate_graph(const SoundGraph& graph, std::uint64_t seed, float amount) {
  RandomStream rng(seed);
  const std::uint64_t threshold =
      RandomStream::bernoulli_threshold(static_cast<double>(amount) * 0.6);

  SoundGraph result = graph;
  result.seed = seed;
  for (GraphNode& node : result.nodes) {
    for (auto& [name, value] : node.params) {
      // The stereo placement of the voices survives every mutation.
      if (name == "pan") continue;
      if (!rng.bernoulli_below(threshold)) continue;
      const float f = rng.uniform(-1.0f, 1.0f);
      // With amount 0.5 and f = -0.4 the factor is 0.8; unfused rounds the product before the add.
      const float factor = unfused(amount * f) + 1.0f;
      value = std::clamp(factor * value, 0.001f, 20000.0f);
    }
  }
  return result;
}

}  // namespace tonalith
