/*
 * Implements the value operations of the sound graph: payload-aware kind equality, parameter
 * storage and lookup, connection appends and a topological execution order. ParamMap keeps its
 * entries in a vector, so find is a linear scan, and set overwrites the first match or appends
 * when there is none.
 */
#include "engine/graph/sound_graph.h"

#include <algorithm>

namespace tonalith {

// Only the payload field that belongs to the tag is compared, so kinds without a payload, such as
// Envelope or Drift, are equal once their tags match, whatever their unused fields hold.
bool operator==(const NodeKind& a, const NodeKind& b) {
  if (a.tag != b.tag) return false;
  switch (a.tag) {
    case NodeKind::Tag::Oscillator:
      return a.oscillator == b.oscillator;
    case NodeKind::Tag::Noise:
      return a.noise == b.noise;
    case NodeKind::Tag::Filter:
      return a.filter == b.filter;
    case NodeKind::Tag::Lfo:
      return a.lfo == b.lfo;
    default:
      return true;
  }
}

void ParamMap::set(std::string_view name, float value) {
  if (float* slot = find(name)) {
    *slot = value;
    return;
  }
  entries_.emplace_back(std::string(name), value);
}

const float* ParamMap::find(std::string_view name) const {
  for (const Entry& e : entries_)
    if (e.first == name) return &e.second;
  return nullptr;
}

float* ParamMap::find(std::string_view name) {
  for (Entry& e : entries_)
    if (e.first == name) return &e.second;
  return nullptr;
}

// Order-insensitive: sizes must match and every name of a must be found in b with an equal value,
// so the same names inserted in different orders compare equal.
bool operator==(const ParamMap& a, const ParamMap& b) {
  if (a.size() != b.size()) return false;
  for (const auto& [name, value] : a) {
    const float* other = b.find(name);
    if (!other || !(*other == value)) return false;
  }
  return true;
}

void SoundGraph::connect(std::uint32_t from_node, std::string_view from_port, std::uint32_t to_node,
                         std::string_view to_port, ConnectionKind kind) {
  connections.push_back(
      Connection{from_node, std::string(from_port), to_node, std::string(to_port), kind});
}

std::vector<std::uint32_t> SoundGraph::execution_order() const {
  const std::size_t n = nodes.size();
  std::vector<std::uint32_t> in_degree(n, 0);
  std::vector<std::vector<std::uint32_t>> successors(n);
  for (const Connection& c : connections) {
    // Connections that name a missing node are left out of the sort. A duplicate connection adds
    // one in-degree and one successor entry, so the two still cancel.
    if (c.from_node >= n || c.to_node >= n) continue;
    successors[c.from_node].push_back(c.to_node);
    ++in_degree[c.to_node];
  }

  std::vector<std::uint32_t> queue;
  queue.reserve(n);
  for (std::uint32_t i = 0; i < n; ++i)
    if (in_degree[i] == 0) queue.push_back(i);

  std::vector<std::uint32_t> order;
  order.reserve(n);
  std::vector<bool> placed(n, false);
  // The queue grows while it is read, which makes it a FIFO seeded in index order. Example: with
  // three nodes and one connection 2→0, the queue starts as [1, 2], and the order comes out 1, 2,
  // 0.
  for (std::size_t read = 0; read < queue.size(); ++read) {
    const std::uint32_t index = queue[read];
    order.push_back(index);
    placed[index] = true;
    for (std::uint32_t next : successors[index])
      if (--in_degree[next] == 0) queue.push_back(next);
  }

  // Nodes whose in-degree never reaches zero, whether on a cycle or fed by one, are appended here.
  for (std::uint32_t i = 0; i < n; ++i)
    if (!placed[i]) order.push_back(i);
  return order;
}

}  // namespace tonalith
