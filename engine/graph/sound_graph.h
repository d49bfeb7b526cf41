// The sound graph: a plain value holding nodes with named parameters, the
// audio and control connections between them, and the seed it came from.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/nodes/node_shapes.h"

namespace tonalith {

// A node kind with the payload of the kinds that carry one.
struct NodeKind {
  enum class Tag : std::uint8_t {
    Oscillator,
    Noise,
    Envelope,
    Filter,
    Distortion,
    Delay,
    Reverb,
    Limiter,
    Mixer,
    Lfo,
    Drift,
    FmVoice,
    WaveFolder,
  };
  Tag tag = Tag::Envelope;
  OscillatorType oscillator{};
  NoiseType noise = NoiseType::White;
  FilterType filter = FilterType::LowPass;
  LfoShape lfo = LfoShape::Sine;

  static NodeKind unit(Tag t) {
    NodeKind k;
    k.tag = t;
    return k;
  }
  static NodeKind make_oscillator(OscillatorType o) {
    NodeKind k;
    k.tag = Tag::Oscillator;
    k.oscillator = o;
    return k;
  }
  static NodeKind make_noise(NoiseType n) {
    NodeKind k;
    k.tag = Tag::Noise;
    k.noise = n;
    return k;
  }
  static NodeKind make_filter(FilterType f) {
    NodeKind k;
    k.tag = Tag::Filter;
    k.filter = f;
    return k;
  }
  static NodeKind make_lfo(LfoShape s) {
    NodeKind k;
    k.tag = Tag::Lfo;
    k.lfo = s;
    return k;
  }

  friend bool operator==(const NodeKind& a, const NodeKind& b);
};

// Named parameter values. Iteration follows first insertion, so that written
// documents and mutation are reproducible; setting a name again replaces the
// value in place.
class ParamMap {
 public:
  using Entry = std::pair<std::string, float>;
  using const_iterator = std::vector<Entry>::const_iterator;
  using iterator = std::vector<Entry>::iterator;

  void set(std::string_view name, float value);
  // Appends a name the caller knows to be absent, without the search of set().
  void append_absent(std::string name, float value) {
    entries_.emplace_back(std::move(name), value);
  }
  const float* find(std::string_view name) const;
  float* find(std::string_view name);
  bool contains(std::string_view name) const { return find(name) != nullptr; }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  void clear() { entries_.clear(); }

  iterator begin() { return entries_.begin(); }
  iterator end() { return entries_.end(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }

  // Map semantics: equal when the same names carry the same values.
  friend bool operator==(const ParamMap& a, const ParamMap& b);

 private:
  std::vector<Entry> entries_;
};

// One node of a graph: its kind and its named parameters.
struct GraphNode {
  std::uint32_t id = 0;
  NodeKind kind{};
  ParamMap params{};

  friend bool operator==(const GraphNode&, const GraphNode&) = default;
};

enum class ConnectionKind : std::uint8_t { Audio, Control };

// A connection from one node's output to a port of another node.
struct Connection {
  std::uint32_t from_node = 0;
  std::string from_port;
  std::uint32_t to_node = 0;
  std::string to_port;
  ConnectionKind kind = ConnectionKind::Audio;

  friend bool operator==(const Connection&, const Connection&) = default;
};

// A whole sound: the nodes, the connections between them and the seed.
struct SoundGraph {
  std::vector<GraphNode> nodes;
  std::vector<Connection> connections;
  std::uint64_t seed = 0;

  // Appends a connection; checks neither indices nor port names.
  void connect(std::uint32_t from_node, std::string_view from_port, std::uint32_t to_node,
               std::string_view to_port, ConnectionKind kind);

  // Kahn's sort over all connections whose endpoints exist; nodes on or
  // behind a cycle follow in ascending index order. One entry per node.
  std::vector<std::uint32_t> execution_order() const;

  friend bool operator==(const SoundGraph&, const SoundGraph&) = default;
};

}  // namespace tonalith
