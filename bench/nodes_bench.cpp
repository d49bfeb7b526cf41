// Cost of one 512-frame block for each node type, reported per sample.
#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "engine/nodes/biquad_filter.h"
#include "engine/nodes/delay_line.h"
#include "engine/nodes/distortion.h"
#include "engine/nodes/envelope.h"
#include "engine/nodes/fm.h"
#include "engine/nodes/modulator.h"
#include "engine/nodes/oscillator.h"
#include "engine/nodes/reverb.h"

namespace tonalith {
namespace {

constexpr std::size_t kBlock = 512;
constexpr float kRate = 48000.0f;

using Factory = std::function<std::unique_ptr<AudioNode>()>;

void run_node(benchmark::State& state, const Factory& make) {
  // One node serves the whole benchmark, so its internal state carries over between blocks. The
  // input is a sine with peak 0.8 and 0.05 radians per sample, a period of about 125.7 samples.
  auto node = make();
  std::vector<float> in(kBlock), out(kBlock);
  for (std::size_t i = 0; i < kBlock; ++i) in[i] = 0.8f * std::sin(0.05f * static_cast<float>(i));
  for (auto _ : state) {
    node->process(in.data(), out.data(), kBlock);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  // Items are samples: 512 per iteration.
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kBlock));
  // Seconds per sample; shown with an SI prefix (n = nanoseconds).
  state.counters["per_sample"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kBlock,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Copies the constructor arguments into the returned factory. Each call of the factory builds a
// fresh node and hands it back as an AudioNode.
template <class Node, class... Args>
Factory make(Args... args) {
  return [=] { return std::unique_ptr<AudioNode>(std::make_unique<Node>(args...)); };
}

// Each name becomes the benchmark's name, and the part before the slash groups the variants of one
// node type.
const struct {
  const char* name;
  Factory factory;
} kNodes[] = {
    {"Oscillator/Sine", make<Oscillator>(kRate, OscillatorType{OscillatorType::Wave::Sine, 0.0f})},
    {"Oscillator/Pulse", make<Oscillator>(kRate, OscillatorType::pulse(0.3f))},
    {"NoiseGenerator/White", make<NoiseGenerator>(NoiseType::White)},
    {"NoiseGenerator/Pink", make<NoiseGenerator>(NoiseType::Pink)},
    {"NoiseGenerator/Brown", make<NoiseGenerator>(NoiseType::Brown)},
    {"AdsrEnvelope", make<AdsrEnvelope>(kRate)},
    {"Lfo/Sine", make<Lfo>(kRate, LfoShape::Sine)},
    {"Drift", make<Drift>(kRate)},
    {"BiquadFilter", make<BiquadFilter>(kRate, FilterType::LowPass)},
    {"Distortion", make<Distortion>()},
    {"DelayLine", make<DelayLine>(kRate)},
    {"Reverb", make<Reverb>(kRate)},
    {"FmVoice", make<FmVoice>(kRate)},
    {"WaveFolder", make<WaveFolder>()},
};

// The lambda runs during static initialisation, before main starts the benchmarks, and registers
// one benchmark per table entry. Each registered function captures its entry by reference, which
// stays valid because kNodes has static storage.
const bool kRegistered = [] {
  for (const auto& node : kNodes) {
    benchmark::RegisterBenchmark(
        node.name, [&node](benchmark::State& state) { run_node(state, node.factory); });
  }
  return true;
}();

}  // namespace
}  // namespace tonalith
