// Small helpers to build sound graphs in code for the engine tests.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/graph/engine.h"
#include "engine/graph/sound_graph.h"

namespace tonalith::testing_support {

using Tag = NodeKind::Tag;

// Copies the kind and sets each listed parameter on the node; the id is left for add to assign.
inline GraphNode make_node(NodeKind kind,
                           std::initializer_list<std::pair<std::string_view, float>> params = {}) {
  GraphNode node;
  node.kind = kind;
  for (const auto& [name, value] : params) node.params.set(name, value);
  return node;
}

// Oscillator kinds built with a second value of 0.0f.
inline NodeKind square() {
  return NodeKind::make_oscillator({OscillatorType::Wave::Square, 0.0f});
}
inline NodeKind sine() {
  return NodeKind::make_oscillator({OscillatorType::Wave::Sine, 0.0f});
}
inline NodeKind unit(Tag tag) {
  return NodeKind::unit(tag);
}

// The engine's per-node load-time values as lists in node order.
inline std::vector<float> base_frequencies(const GraphEngine& engine) {
  std::vector<float> values;
  for (const RuntimeNode& node : engine.nodes()) values.push_back(node.base_frequency);
  return values;
}
inline std::vector<float> pans(const GraphEngine& engine) {
  std::vector<float> values;
  for (const RuntimeNode& node : engine.nodes()) values.push_back(node.pan);
  return values;
}
inline std::vector<bool> rhythm_flags(const GraphEngine& engine) {
  std::vector<bool> values;
  for (const RuntimeNode& node : engine.nodes()) values.push_back(node.rhythm);
  return values;
}

// Appends a node and returns its index.
inline std::uint32_t add(SoundGraph& graph, GraphNode node) {
  // The id is the node's position in graph.nodes, which is what the audio and control helpers take
  // as endpoints.
  const auto index = static_cast<std::uint32_t>(graph.nodes.size());
  node.id = index;
  graph.nodes.push_back(std::move(node));
  return index;
}

// Joins the source's "out" port to the target's "in" port as audio.
inline void audio(SoundGraph& graph, std::uint32_t from, std::uint32_t to) {
  graph.connect(from, "out", to, "in", ConnectionKind::Audio);
}

// Joins the source's "out" port to the named parameter port as control.
inline void control(SoundGraph& graph, std::uint32_t from, std::uint32_t to,
                    std::string_view port) {
  graph.connect(from, "out", to, port, ConnectionKind::Control);
}

// Renders frames stereo frames in one call.
inline std::vector<float> render(GraphEngine& engine, std::size_t frames) {
  // Sized and zeroed for interleaved stereo, two floats per frame; process receives the sample
  // count, not the frame count.
  std::vector<float> out(2 * frames, 0.0f);
  engine.process(out.data(), out.size());
  return out;
}

}  // namespace tonalith::testing_support
