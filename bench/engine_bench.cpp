// Throughput of GraphEngine::process at 48000 Hz in 512-frame blocks,
// reported as a realtime factor (seconds of sound per second of CPU).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <vector>

#include "engine/graph/engine.h"
#include "engine/graph/random.h"

namespace tonalith {
namespace {

constexpr float kSampleRate = 48000.0f;
constexpr std::size_t kBlock = 512;

GraphNode node(NodeKind kind, std::initializer_list<std::pair<std::string_view, float>> params) {
  GraphNode n;
  n.kind = kind;
  for (const auto& [name, value] : params) n.params.set(name, value);
  return n;
}

std::uint32_t add(SoundGraph& g, GraphNode n) {
  const auto index = static_cast<std::uint32_t>(g.nodes.size());
  n.id = index;
  g.nodes.push_back(std::move(n));
  return index;
}

// Twenty nodes: four FM voices, each through a filter and a delay, two
// oscillators through a wave folder, a shared reverb, and modulators.
SoundGraph twenty_node_graph() {
  using Tag = NodeKind::Tag;
  SoundGraph g;
  const auto reverb =
      add(g, node(NodeKind::unit(Tag::Reverb), {{"room_size", 0.8f}, {"mix", 0.35f}}));
  const auto lfo =
      add(g, node(NodeKind::make_lfo(LfoShape::Sine), {{"rate", 2.0f}, {"depth", 0.3f}}));
  for (int v = 0; v < 4; ++v) {
    const auto fm = add(g, node(NodeKind::unit(Tag::FmVoice),
                                {{"frequency", 110.0f * (v + 1)}, {"mod_depth", 1.2f}}));
    const auto filter = add(g, node(NodeKind::make_filter(FilterType::LowPass),
                                    {{"cutoff", 1500.0f}, {"resonance", 1.5f}}));
    const auto delay = add(g, node(NodeKind::unit(Tag::Delay),
                                   {{"delay_time", 0.1f + 0.07f * v}, {"feedback", 0.4f}}));
    g.connect(fm, "out", filter, "in", ConnectionKind::Audio);
    g.connect(filter, "out", delay, "in", ConnectionKind::Audio);
    g.connect(delay, "out", reverb, "in", ConnectionKind::Audio);
    g.connect(lfo, "out", fm, "amplitude", ConnectionKind::Control);
  }
  const auto saw = add(g, node(NodeKind::make_oscillator({OscillatorType::Wave::Saw, 0.0f}),
                               {{"frequency", 55.0f}}));
  const auto pulse =
      add(g, node(NodeKind::make_oscillator(OscillatorType::pulse(0.3f)), {{"frequency", 82.5f}}));
  const auto folder = add(g, node(NodeKind::unit(Tag::WaveFolder), {{"fold", 2.5f}}));
  const auto distortion =
      add(g, node(NodeKind::unit(Tag::Distortion), {{"drive", 3.0f}, {"mix", 0.5f}}));
  const auto sweep =
      add(g, node(NodeKind::make_lfo(LfoShape::Triangle), {{"rate", 0.5f}, {"depth", 500.0f}}));
  const auto drift = add(g, node(NodeKind::unit(Tag::Drift), {{"rate", 0.3f}, {"depth", 0.2f}}));
  g.connect(saw, "out", folder, "in", ConnectionKind::Audio);
  g.connect(pulse, "out", folder, "in", ConnectionKind::Audio);
  g.connect(folder, "out", distortion, "in", ConnectionKind::Audio);
  g.connect(distortion, "out", reverb, "in", ConnectionKind::Audio);
  g.connect(sweep, "out", 4, "cutoff", ConnectionKind::Control);
  g.connect(drift, "out", folder, "pan", ConnectionKind::Control);
  return g;
}

void run(benchmark::State& state, const SoundGraph& graph) {
  GraphEngine engine(kSampleRate, kBlock);
  engine.load_graph(graph);
  std::vector<float> out(2 * kBlock);
  for (auto _ : state) {
    engine.process(out.data(), out.size());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  const double frames = static_cast<double>(state.iterations()) * kBlock;
  state.counters["frames_per_second"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
  state.counters["realtime"] =
      benchmark::Counter(frames / kSampleRate, benchmark::Counter::kIsRate);
  state.counters["nodes"] = static_cast<double>(graph.nodes.size());
}

void BM_TwentyNodeGraph(benchmark::State& state) {
  run(state, twenty_node_graph());
}
BENCHMARK(BM_TwentyNodeGraph)->Unit(benchmark::kMicrosecond);

// A generated four-voice sound, as the Explore button asks for.
void BM_GeneratedFourVoices(benchmark::State& state) {
  run(state,
      generate_random_graph(static_cast<std::uint64_t>(state.range(0)), 4, state.range(1) != 0));
}
BENCHMARK(BM_GeneratedFourVoices)
    ->ArgNames({"seed", "open"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({20240611, 0})
    ->Args({987654321, 1})
    ->Unit(benchmark::kMicrosecond);

double thread_seconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

double median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const std::size_t h = v.size() / 2;
  return v.size() % 2 ? v[h] : 0.5 * (v[h - 1] + v[h]);
}

// A corpus of generated four-voice sounds (seeds 1..graphs), each rendered
// the way a recording is: a fresh engine at the stored global values, then
// seconds of sound in 512-frame blocks, of which the rendering is timed. The realtime factor of
// every graph is timed on its own; the median is the figure that counts, and the medians by number
// of FM voices show where the cost lies.
void BM_GeneratedCorpus(benchmark::State& state) {
  const bool open = state.range(0) != 0;
  const auto graphs = static_cast<std::uint64_t>(state.range(1));
  const auto frames = static_cast<std::size_t>(state.range(2) * kSampleRate);
  std::vector<double> factors;
  std::vector<std::vector<double>> by_fm(5);
  std::vector<float> out(2 * kBlock);
  for (auto _ : state) {
    factors.clear();
    for (auto& v : by_fm) v.clear();
    for (std::uint64_t seed = 1; seed <= graphs; ++seed) {
      const SoundGraph graph = generate_random_graph(seed, 4, open);
      GraphEngine engine(kSampleRate, kBlock);
      engine.load_graph(graph);
      engine.set_global_params(GlobalParams{});
      // Building the engine is left out: its five-second delay lines cost
      // page faults that a long recording does not notice.
      const double start = thread_seconds();
      for (std::size_t done = 0; done < frames; done += kBlock) {
        engine.process(out.data(), 2 * std::min(kBlock, frames - done));
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
      }
      const double factor = static_cast<double>(frames) / kSampleRate / (thread_seconds() - start);
      factors.push_back(factor);
      const auto fm = std::count_if(graph.nodes.begin(), graph.nodes.end(), [](const GraphNode& n) {
        return n.kind.tag == NodeKind::Tag::FmVoice;
      });
      by_fm[std::min<std::size_t>(static_cast<std::size_t>(fm), 4)].push_back(factor);
    }
  }
  state.counters["median_realtime"] = median(factors);
  state.counters["min_realtime"] = *std::min_element(factors.begin(), factors.end());
  for (std::size_t fm = 0; fm < by_fm.size(); ++fm)
    if (!by_fm[fm].empty()) state.counters["median_fm" + std::to_string(fm)] = median(by_fm[fm]);
}
BENCHMARK(BM_GeneratedCorpus)
    ->ArgNames({"open", "graphs", "seconds"})
    ->Args({0, 100, 4})
    ->Args({1, 100, 4})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_EmptyGraph(benchmark::State& state) {
  run(state, SoundGraph{});
}
BENCHMARK(BM_EmptyGraph)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tonalith
