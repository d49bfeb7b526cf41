// The order in which a block runs a loaded graph's nodes, compiled once at
// load into a list of steps: one node, or a batch of nodes of one type that
// render side by side through that type's group kernel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tonalith {

struct RuntimeGraph;

// A batchable node type is a kind of step of its own.
enum class StepKind : std::uint8_t {
  Node,        // one node of any type: modulation, summed audio input, process
  DriftBatch,  // Drift::process_group
  FmBatch,     // FmVoice::process_group
};

// The most nodes one batch holds, so that a block gathers them on the stack.
inline constexpr std::size_t kLargestBatch = 8;

struct Step {
  StepKind kind = StepKind::Node;
  std::uint32_t first = 0;  // the step's nodes are Schedule::nodes[first, first + count)
  std::uint32_t count = 0;
};

struct Schedule {
  std::vector<Step> steps;
  std::vector<std::uint32_t> nodes;  // node indices, step after step

  std::span<const std::uint32_t> nodes_of(const Step& step) const {
    return {nodes.data() + step.first, step.count};
  }
  void clear() noexcept {
    steps.clear();
    nodes.clear();
  }
};

// Compiles the graph's execution order, its node kinds and its resolved
// routing into steps. A batch computes exactly what its nodes would one by
// one in the execution order: every node of a batch has seen all of its
// control sources run before it joins, and a node that reads a member, as an
// audio or a control source, ends the batch before it. Indices beyond the
// node list get no step.
Schedule compile_schedule(const RuntimeGraph& graph);

}  // namespace tonalith
