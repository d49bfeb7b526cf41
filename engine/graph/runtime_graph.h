// The runtime form of one loaded graph: its audio nodes with their buffers
// and load-time values, its connections, and the routing a block walks.
// Built whole from a sound graph, so that a load can build it aside and
// swap it into the engine at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/graph/control_modulation.h"
#include "engine/graph/schedule.h"
#include "engine/graph/sound_graph.h"
#include "engine/nodes/audio_node.h"

namespace tonalith {

// A connection as the engine keeps it; a node has one output, so the
// source port is not kept.
struct RuntimeConnection {
  std::size_t from_node = 0;
  std::size_t to_node = 0;
  std::string to_port;
  ConnectionKind kind = ConnectionKind::Audio;
};

// One graph node at run time.
struct RuntimeNode {
  std::unique_ptr<AudioNode> audio;
  std::vector<float> buffer;  // the node's output of the current block
  NodeKind kind;
  ParamMap base_params;         // the graph node's params at load
  float base_frequency = 0.0f;  // "frequency" at load, 0 when absent
  float pan = 0.5f;             // "pan" at load; rewritten by pan modulation
  bool rhythm = false;          // an Lfo that modulates an "amplitude" port
};

// Everything a load builds: the nodes, the connections and the routing of a block.
struct RuntimeGraph {
  std::vector<RuntimeNode> nodes;
  std::vector<RuntimeConnection> edges;
  std::vector<std::uint32_t> exec_order;
  // The graph this was built from, never changed; readers share it.
  std::shared_ptr<const SoundGraph> source;

  // Routing derived from the edges, so that a block only walks precomputed
  // lists: per node, its control inputs and its audio sources (offsets into
  // the flat lists), and the nodes that are heard.
  std::vector<ControlInput> control_inputs;
  std::vector<std::size_t> control_offsets;
  std::vector<std::size_t> audio_sources;
  std::vector<std::size_t> audio_offsets;
  std::vector<std::size_t> terminal_nodes;
  // Per node, its output reduced to one control number for the current
  // block, and whether that number is known: several connections from one
  // source then reduce its block once. A node's number is forgotten when
  // it renders, since its buffer changes then.
  std::vector<float> source_values;
  std::vector<std::uint8_t> source_known;
  // exec_order compiled into steps of single nodes and batches.
  Schedule schedule;

  // The block length, in frames, every node buffer has room for.
  std::size_t reserved_frames = 0;

  // Leaves no nodes to run (the source stays).
  void clear() noexcept;
};

// Builds the runtime form of `source` for an engine at sample_rate: every
// node from its kind and params, node buffers of block_size zeros with room
// for reserve_frames, the connections and the routing. The global values
// are not applied here. Touches nothing shared, so it runs outside any lock.
std::unique_ptr<RuntimeGraph> build_runtime_graph(std::shared_ptr<const SoundGraph> source,
                                                  float sample_rate, std::size_t block_size,
                                                  std::size_t reserve_frames);

bool is_modulator(const NodeKind& kind);

}  // namespace tonalith
