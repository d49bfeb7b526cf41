// Graphs generated and mutated per second.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/graph/random.h"

namespace {

// The seed advances every iteration, so every graph is different. Range 0 chooses the open or loop
// layout named in the label.
void BM_GenerateRandomGraph(benchmark::State& state) {
  const bool open = state.range(0) != 0;
  std::uint64_t seed = 0;
  for (auto _ : state) {
    tonalith::SoundGraph g = tonalith::generate_random_graph(seed++, 4, open);
    benchmark::DoNotOptimize(g);
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(open ? "open, 4 voices" : "loop, 4 voices");
}
BENCHMARK(BM_GenerateRandomGraph)->Arg(0)->Arg(1);

void BM_MutateGraph(benchmark::State& state) {
  // The base graph is generated once, outside the loop. Each iteration mutates that same base with
  // a new seed at strength 0.3.
  const tonalith::SoundGraph graph = tonalith::generate_random_graph(1, 4, true);
  std::uint64_t seed = 0;
  for (auto _ : state) {
    tonalith::SoundGraph m = tonalith::mutate_graph(graph, seed++, 0.3f);
    benchmark::DoNotOptimize(m);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MutateGraph);

void BM_StreamWords(benchmark::State& state) {
  // Times a single word from a stream seeded with 0, with no graph work around it.
  tonalith::RandomStream rng(0);
  for (auto _ : state) benchmark::DoNotOptimize(rng.next_word());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StreamWords);

}  // namespace
