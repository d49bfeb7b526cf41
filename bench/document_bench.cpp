// Writing and reading the document of a 40-node graph, about the size that
// generation produces for a rich sound.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/graph/document.h"

namespace {

using tonalith::NodeKind;

// Builds node ids 0 to 39 and cycles through the eight kinds, so each kind appears five times.
// Each node sets four of the six names, starting at name i % 6. Values follow 0.013 * (7i + p) +
// 110p: for node 3 and p = 1, that is 0.013 * 22 + 110 = 110.286, set on "resonance".
tonalith::SoundGraph forty_node_graph() {
  tonalith::SoundGraph graph;
  graph.seed = 0x9e3779b97f4a7c15ull;
  const NodeKind kinds[] = {
      NodeKind::make_oscillator({tonalith::OscillatorType::Wave::Saw, 0.0f}),
      NodeKind::make_oscillator(tonalith::OscillatorType::pulse(0.37f)),
      NodeKind::make_noise(tonalith::NoiseType::Pink),
      NodeKind::make_filter(tonalith::FilterType::LowPass),
      NodeKind::make_lfo(tonalith::LfoShape::Triangle),
      NodeKind::unit(NodeKind::Tag::Envelope),
      NodeKind::unit(NodeKind::Tag::Delay),
      NodeKind::unit(NodeKind::Tag::FmVoice),
  };
  const char* const names[] = {"frequency", "amplitude", "cutoff", "resonance", "mix", "pan"};
  for (std::uint32_t i = 0; i < 40; ++i) {
    tonalith::GraphNode node{i, kinds[i % 8], {}};
    for (std::uint32_t p = 0; p < 4; ++p)
      node.params.set(names[(i + p) % 6],
                      0.013f * static_cast<float>(i * 7 + p) + 110.0f * static_cast<float>(p));
    graph.nodes.push_back(std::move(node));
  }
  // Asks for an audio chain linking each node to the next. Even nodes also ask for a control link
  // into the cutoff of node (7i) % 40; for example, i = 6 targets node 2.
  for (std::uint32_t i = 1; i < 40; ++i) {
    graph.connect(i - 1, "out", i, "in", tonalith::ConnectionKind::Audio);
    if (i % 2 == 0)
      graph.connect(i, "out", (i * 7) % 40, "cutoff", tonalith::ConnectionKind::Control);
  }
  return graph;
}

void BM_WriteDocument(benchmark::State& state) {
  const tonalith::SoundGraph graph = forty_node_graph();
  for (auto _ : state) benchmark::DoNotOptimize(tonalith::to_json(graph));
  // The byte figure is the length of one more serialisation, taken outside the timed loop, times
  // the iteration count.
  state.SetBytesProcessed(
      static_cast<std::int64_t>(state.iterations() * tonalith::to_json(graph).size()));
}
BENCHMARK(BM_WriteDocument);

void BM_ReadDocument(benchmark::State& state) {
  // The text is written once, outside the loop, so only reading is timed. Each iteration reads
  // into a freshly constructed graph.
  const std::string text = tonalith::to_json(forty_node_graph());
  for (auto _ : state) {
    tonalith::SoundGraph graph;
    // A failed read marks the whole run as an error instead of reporting a time for an unread
    // document.
    if (!tonalith::from_json(text, graph)) state.SkipWithError("document does not read");
    benchmark::DoNotOptimize(graph);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadDocument);

}  // namespace
