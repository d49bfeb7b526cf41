/*
 * Turns a shared SoundGraph into a RuntimeGraph in a fixed order. build_nodes makes one runtime
 * node per graph node at the same index. build_edges copies the connections and marks Lfos that
 * drive an amplitude port. The execution order comes from the source graph. build_routing then
 * groups each target's usable control and audio inputs into flat arrays addressed by per-target
 * offsets, and compile_schedule runs last on the finished graph. The runtime graph keeps its own
 * share of the source graph.
 */
#include "engine/graph/runtime_graph.h"

#include <algorithm>
#include <utility>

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

using Tag = NodeKind::Tag;

float param_or(const ParamMap& params, std::string_view name, float fallback) {
  const float* value = params.find(name);
  return value ? *value : fallback;
}

// The node for a kind, from the params it is built with. Every param is
// passed through set_param afterwards, which applies the node's clamps.
std::unique_ptr<AudioNode> build_node(const GraphNode& node, float sample_rate) {
  const ParamMap& p = node.params;
  switch (node.kind.tag) {
    case Tag::Oscillator:
      return std::make_unique<Oscillator>(sample_rate, node.kind.oscillator,
                                          param_or(p, "frequency", 440.0f));
    case Tag::Noise:
      return std::make_unique<NoiseGenerator>(node.kind.noise);
    case Tag::Envelope:
      return std::make_unique<AdsrEnvelope>(sample_rate);
    case Tag::Filter:
      return std::make_unique<BiquadFilter>(sample_rate, node.kind.filter,
                                            param_or(p, "cutoff", 1000.0f));
    // These three kinds all become a Distortion node.
    case Tag::Distortion:
    case Tag::Limiter:
    case Tag::Mixer:
      return std::make_unique<Distortion>();
    case Tag::Delay:
      return std::make_unique<DelayLine>(sample_rate, param_or(p, "delay_time", 0.3f));
    case Tag::Reverb:
      return std::make_unique<Reverb>(sample_rate);
    case Tag::Lfo:
      return std::make_unique<Lfo>(sample_rate, node.kind.lfo, param_or(p, "rate", 1.0f));
    case Tag::Drift:
      return std::make_unique<Drift>(sample_rate, param_or(p, "rate", 0.2f));
    case Tag::FmVoice:
      return std::make_unique<FmVoice>(sample_rate, param_or(p, "frequency", 220.0f));
    case Tag::WaveFolder:
      return std::make_unique<WaveFolder>();
  }
  return std::make_unique<Distortion>();  // unreachable: every tag is handled
}

void build_nodes(RuntimeGraph& g, float sample_rate, std::size_t block_size,
                 std::size_t reserve_frames) {
  g.nodes.reserve(g.source->nodes.size());
  for (const GraphNode& node : g.source->nodes) {
    RuntimeNode& runtime = g.nodes.emplace_back();
    runtime.audio = build_node(node, sample_rate);
    for (const auto& [name, value] : node.params) runtime.audio->set_param(name, value);
    runtime.buffer.assign(block_size, 0.0f);
    runtime.buffer.reserve(reserve_frames);  // so that a block never grows it
    runtime.kind = node.kind;
    runtime.base_params = node.params;
    // Left at 0 when the node has no frequency, the value build_routing treats as no usable base.
    runtime.base_frequency = param_or(node.params, "frequency", 0.0f);
    runtime.pan = param_or(node.params, "pan", 0.5f);
  }
  // reserve never shrinks capacity below the block_size already assigned, so the usable frame
  // count is the larger of the two.
  g.reserved_frames = std::max(block_size, reserve_frames);
}

void build_edges(RuntimeGraph& g) {
  g.edges.reserve(g.source->connections.size());
  for (const Connection& c : g.source->connections)
    g.edges.push_back(RuntimeConnection{c.from_node, c.to_node, c.to_port, c.kind});
  const std::size_t count = g.nodes.size();
  // A control edge from an Lfo into an amplitude port marks that Lfo as rhythm, as with the square
  // chop that generation adds. The index check guards the node lookup.
  for (const RuntimeConnection& e : g.edges) {
    if (e.from_node < count && e.kind == ConnectionKind::Control && e.to_port == "amplitude" &&
        g.nodes[e.from_node].kind.tag == Tag::Lfo)
      g.nodes[e.from_node].rhythm = true;
  }
}

// Connections that name a missing node, control ports that cannot be
// modulated and ports whose mapping needs a base the node lacks are dropped
// here: a block would skip them anyway.
void build_routing(RuntimeGraph& g) {
  const std::size_t count = g.nodes.size();
  g.control_offsets.assign(count + 1, 0);
  g.audio_offsets.assign(count + 1, 0);
  // Inputs are stored target by target, in edge order, with each target's range starting at its
  // offset. Example: two inputs for node 0 and one for node 1 give offsets {0, 2, 3}. Each target
  // rescans every edge.
  for (std::size_t target = 0; target < count; ++target) {
    g.control_offsets[target] = g.control_inputs.size();
    g.audio_offsets[target] = g.audio_sources.size();
    for (const RuntimeConnection& e : g.edges) {
      // An edge into a missing target matches no target index, so it never enters the arrays.
      if (e.to_node != target || e.from_node >= count) continue;
      if (e.kind == ConnectionKind::Audio) {
        g.audio_sources.push_back(e.from_node);
        continue;
      }
      // Port names that control_port does not map are dropped.
      const std::optional<ControlPort> port = control_port(e.to_port);
      if (!port) continue;
      const float* base = g.nodes[target].base_params.find(e.to_port);
      const bool ratio = *port == ControlPort::Op1Ratio || *port == ControlPort::Op2Ratio ||
                         *port == ControlPort::Op3Ratio;
      // A frequency control needs a positive base and a ratio control needs any base. Other ports
      // are kept without one, with has-base false and base 0.
      if ((*port == ControlPort::Frequency && (!base || *base <= 0.0f)) || (ratio && !base))
        continue;
      g.control_inputs.push_back(ControlInput{e.from_node, *port,
                                              is_modulator(g.nodes[e.from_node].kind),
                                              base != nullptr, base ? *base : 0.0f});
    }
  }
  // The final entry closes the last target's range, so node t's inputs always run up to offsets[t
  // + 1].
  g.control_offsets[count] = g.control_inputs.size();
  g.audio_offsets[count] = g.audio_sources.size();
  g.source_values.assign(count, 0.0f);
  g.source_known.assign(count, 0);

  // An audio edge into a missing node still counts as the source's output.
  std::vector<bool> has_audio_output(count, false);
  for (const RuntimeConnection& e : g.edges)
    if (e.kind == ConnectionKind::Audio && e.from_node < count)
      has_audio_output[e.from_node] = true;
  // Terminal nodes are the non-modulators whose output feeds no audio edge, listed by index.
  for (std::size_t i = 0; i < count; ++i)
    if (!has_audio_output[i] && !is_modulator(g.nodes[i].kind)) g.terminal_nodes.push_back(i);
}

}  // namespace

// Exactly the two kinds that add_mod_source creates.
bool is_modulator(const NodeKind& kind) {
  return kind.tag == Tag::Lfo || kind.tag == Tag::Drift;
}

// Empties the per-graph lists but leaves source and reserved_frames untouched.
void RuntimeGraph::clear() noexcept {
  nodes.clear();
  edges.clear();
  exec_order.clear();
  control_inputs.clear();
  control_offsets.clear();
  audio_sources.clear();
  audio_offsets.clear();
  terminal_nodes.clear();
  source_values.clear();
  source_known.clear();
  schedule.clear();
}

std::unique_ptr<RuntimeGraph> build_runtime_graph(std::shared_ptr<const SoundGraph> source,
                                                  float sample_rate, std::size_t block_size,
                                                  std::size_t reserve_frames) {
  auto g = std::make_unique<RuntimeGraph>();
  g->source = std::move(source);
  build_nodes(*g, sample_rate, block_size, reserve_frames);
  build_edges(*g);
  g->exec_order = g->source->execution_order();
  build_routing(*g);
  g->schedule = compile_schedule(*g);
  return g;
}

}  // namespace tonalith
