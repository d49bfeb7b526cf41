#include "engine/graph/schedule.h"

#include <array>
#include <limits>

#include "engine/graph/runtime_graph.h"

namespace tonalith {
namespace {

using Tag = NodeKind::Tag;

// A node type whose group kernel renders several nodes exactly as each
// one's own process would.
struct BatchRule {
  Tag tag;
  StepKind step;
  // Drifts draw from the thread's generator: their draws keep the order of
  // one drift after another only when nothing else runs between them.
  bool contiguous;
};

constexpr std::array kBatchRules = {
    BatchRule{Tag::Drift, StepKind::DriftBatch, true},
    BatchRule{Tag::FmVoice, StepKind::FmBatch, false},
};

constexpr std::size_t kNoBatch = std::numeric_limits<std::size_t>::max();

// The batches of one rule while the execution order is walked. A batch
// renders at the position of its last node, so its first nodes wait there.
class BatchFormer {
 public:
  BatchFormer(const RuntimeGraph& g, const BatchRule& rule, std::vector<std::size_t>& batch_of,
              std::vector<std::vector<std::size_t>>& batches)
      : g_(g), rule_(rule), batch_of_(batch_of), batches_(batches), holds_(g.nodes.size()) {}

  const BatchRule& rule() const { return rule_; }

  // Whether the node reads a node of the open batch.
  bool is_read_by(std::uint32_t node) const {
    for (std::size_t k = g_.audio_offsets[node]; k < g_.audio_offsets[node + 1]; ++k)
      if (holds_[g_.audio_sources[k]]) return true;
    for (std::size_t k = g_.control_offsets[node]; k < g_.control_offsets[node + 1]; ++k)
      if (holds_[g_.control_inputs[k].source]) return true;
    return false;
  }

  void add(std::size_t position, std::uint32_t node) {
    if (positions_.size() == kLargestBatch) close();
    positions_.push_back(position);
    holds_[node] = true;
  }

  // A batch of one node is no batch: that node renders as a step of its own.
  void close() {
    if (positions_.size() > 1) {
      for (std::size_t position : positions_) batch_of_[position] = batches_.size();
      batches_.push_back(positions_);
    }
    for (std::size_t position : positions_) holds_[g_.exec_order[position]] = false;
    positions_.clear();
  }

 private:
  const RuntimeGraph& g_;
  const BatchRule& rule_;
  std::vector<std::size_t>& batch_of_;
  std::vector<std::vector<std::size_t>>& batches_;
  std::vector<std::size_t> positions_;
  std::vector<bool> holds_;
};

}  // namespace

Schedule compile_schedule(const RuntimeGraph& g) {
  const std::size_t count = g.nodes.size();
  const std::size_t length = g.exec_order.size();
  std::vector<std::size_t> batch_of(length, kNoBatch);
  std::vector<std::vector<std::size_t>> batches;  // positions in the execution order
  std::vector<BatchFormer> formers;
  formers.reserve(kBatchRules.size());
  for (const BatchRule& rule : kBatchRules) formers.emplace_back(g, rule, batch_of, batches);

  std::vector<bool> ran(count, false);
  for (std::size_t position = 0; position < length; ++position) {
    const std::uint32_t node = g.exec_order[position];
    if (node >= count) continue;
    BatchFormer* own = nullptr;
    for (BatchFormer& former : formers) {
      const bool same_type = former.rule().tag == g.nodes[node].kind.tag;
      if (same_type) own = &former;
      if ((former.rule().contiguous && !same_type) || former.is_read_by(node)) former.close();
    }
    if (own) {
      // Joining moves the node's modulation to the batch's position, where
      // it reads the same values only when every source has already run.
      bool joins = !ran[node];
      for (std::size_t k = g.control_offsets[node]; joins && k < g.control_offsets[node + 1]; ++k)
        joins = ran[g.control_inputs[k].source] && g.control_inputs[k].source != node;
      if (joins)
        own->add(position, node);
      else if (own->rule().contiguous)
        own->close();
    }
    ran[node] = true;
  }
  for (BatchFormer& former : formers) former.close();

  Schedule schedule;
  schedule.steps.reserve(length);
  schedule.nodes.reserve(length);
  for (std::size_t position = 0; position < length; ++position) {
    const std::uint32_t node = g.exec_order[position];
    if (node >= count) continue;
    Step step{StepKind::Node, static_cast<std::uint32_t>(schedule.nodes.size()), 1};
    if (const std::size_t batch = batch_of[position]; batch == kNoBatch) {
      schedule.nodes.push_back(node);
    } else if (batches[batch].back() == position) {
      for (const BatchRule& rule : kBatchRules)
        if (rule.tag == g.nodes[node].kind.tag) step.kind = rule.step;
      for (std::size_t member : batches[batch]) schedule.nodes.push_back(g.exec_order[member]);
      step.count = static_cast<std::uint32_t>(batches[batch].size());
    } else {
      continue;  // waits for the batch's last node
    }
    schedule.steps.push_back(step);
  }
  return schedule;
}

}  // namespace tonalith
