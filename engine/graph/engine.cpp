#include "engine/graph/engine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "engine/graph/denormals.h"
#include "engine/nodes/dsp_math.h"
#include "engine/nodes/fm.h"
#include "engine/nodes/modulator.h"

namespace tonalith {

namespace {

using Tag = NodeKind::Tag;
using dsp::clamp;

// Pitch: every node with a positive base frequency plays at pitch times it.
void apply_pitch(RuntimeGraph& g, float pitch) {
  for (RuntimeNode& node : g.nodes)
    if (node.base_frequency > 0.0f)
      node.audio->set(ParamId::Frequency, pitch * node.base_frequency);
}

void apply_mod_depth(RuntimeGraph& g, float mod_depth) {
  for (RuntimeNode& node : g.nodes)
    if (const float* base = node.base_params.find("mod_depth"))
      node.audio->set(ParamId::ModDepth, mod_depth * *base);
}

// Rhythm speeds up the Lfos that drive an amplitude and shortens the graph's
// delays; nothing else.
void apply_rhythm(RuntimeGraph& g, float rhythm) {
  for (RuntimeNode& node : g.nodes) {
    const float* rate = node.rhythm ? node.base_params.find("rate") : nullptr;
    if (rate) {
      node.audio->set(ParamId::Rate, clamp(rhythm * *rate, Lfo::kMinRate, Lfo::kMaxRate));
    } else if (node.kind.tag == Tag::Delay) {
      if (const float* time = node.base_params.find("delay_time"))
        node.audio->set(ParamId::DelayTime,
                        clamp(*time / rhythm, DelayLine::kMinDelayTime, DelayLine::kMaxDelayTime));
    }
  }
}

}  // namespace

GraphEngine::GraphEngine(float sample_rate, std::size_t block_size)
    : sample_rate_(sample_rate),
      block_size_(block_size),
      graph_(std::make_unique<RuntimeGraph>()),
      filter_left_(sample_rate, FilterType::LowPass, 1000.0f),
      filter_right_(sample_rate, FilterType::LowPass, 1000.0f),
      delay_left_(sample_rate, 0.25f),
      delay_right_(sample_rate, 0.25f),
      compressor_left_(sample_rate),
      compressor_right_(sample_rate),
      dc_left_(sample_rate),
      dc_right_(sample_rate),
      limiter_left_(sample_rate),
      limiter_right_(sample_rate) {
  ensure_capacity(block_size);
}

GraphEngine::~GraphEngine() = default;

void GraphEngine::load_graph(const SoundGraph& graph) {
  const LoadContext context = load_context();
  std::unique_ptr<RuntimeGraph> built;
  try {
    built = build(std::make_shared<const SoundGraph>(graph), context);
  } catch (...) {
    // Out of memory half-way: no nodes to run rather than the old sound
    // under a load that reported failure.
    graph_->clear();
    throw;
  }
  install(std::move(built), context);
}

GraphEngine::LoadContext GraphEngine::load_context() const {
  return LoadContext{globals_, capacity_};
}

std::unique_ptr<RuntimeGraph> GraphEngine::build(std::shared_ptr<const SoundGraph> graph,
                                                 const LoadContext& context) const {
  std::unique_ptr<RuntimeGraph> built =
      build_runtime_graph(std::move(graph), sample_rate_, block_size_, context.reserve_frames);
  apply_node_globals(*built, context.globals);
  return built;
}

std::unique_ptr<RuntimeGraph> GraphEngine::install(std::unique_ptr<RuntimeGraph> built,
                                                   const LoadContext& context) noexcept {
  // Pitch, mod depth and rhythm overwrite what they set, so applying the
  // current values over the context's gives what building with them would.
  if (!(globals_ == context.globals)) apply_node_globals(*built, globals_);
  if (master_poisoned_) restart_master_chain();
  std::swap(graph_, built);
  return built;
}

// The globals that act on nodes, in the order a load applies them.
void GraphEngine::apply_node_globals(RuntimeGraph& graph, const GlobalParams& globals) const {
  apply_pitch(graph, globals.master_pitch);
  apply_mod_depth(graph, globals.master_mod_depth);
  apply_rhythm(graph, globals.master_rhythm);
}

void GraphEngine::set_global_param(std::string_view name, float value) {
  if (const std::optional<GlobalId> id = global_id(name)) set_global(*id, value);
}

void GraphEngine::set_global(GlobalId id, float value) {
  const GlobalParamInfo& info = global_info(id);
  const float v = clamp(value, info.low, info.upper_bound(sample_rate_));
  globals_[id] = v;
  switch (id) {
    case GlobalId::Pitch:
      apply_pitch(*graph_, v);
      break;
    case GlobalId::ModDepth:
      apply_mod_depth(*graph_, v);
      break;
    case GlobalId::FilterCutoff:
      filter_left_.set(ParamId::Cutoff, v);
      filter_right_.set(ParamId::Cutoff, v);
      break;
    case GlobalId::Feedback:
      delay_left_.set_feedback_raw(dsp::min(v, DelayLine::kMaxFeedback));
      delay_right_.set_feedback_raw(dsp::min(v, DelayLine::kMaxFeedback));
      break;
    case GlobalId::Drive:
      saturation_.set_drive_raw(dsp::min(v, Distortion::kMaxDrive));
      break;
    case GlobalId::Volume:
      break;  // read by every block
    case GlobalId::Rhythm:
      apply_rhythm(*graph_, v);
      break;
  }
}

void GraphEngine::set_global_params(const GlobalParams& params) {
  for (const GlobalParamInfo& info : kGlobalParams) set_global(info.id, params[info.id]);
}

void GraphEngine::set_node_param(std::size_t node, std::string_view name, float value) {
  if (node < graph_->nodes.size()) graph_->nodes[node].audio->set_param(name, value);
}

void GraphEngine::reset_nodes() {
  for (RuntimeNode& node : graph_->nodes) node.audio->reset();
}

void GraphEngine::reserve_frames(std::size_t frames) {
  ensure_capacity(frames);
}

void GraphEngine::ensure_capacity(std::size_t frames) {
  const std::size_t wanted = std::max(frames, capacity_);
  if (wanted > capacity_)
    for (std::vector<float>* buffer : {&input_, &silence_, &left_, &right_, &scratch_})
      buffer->assign(wanted, 0.0f);
  // A graph built while a longer block arrived has less room than that.
  if (graph_->reserved_frames < wanted) {
    for (RuntimeNode& node : graph_->nodes) node.buffer.reserve(wanted);
    graph_->reserved_frames = wanted;
  }
  // Only once every buffer holds it: a growth that ran out of memory is
  // tried again by the next long block instead of being taken as done.
  capacity_ = wanted;
}

void GraphEngine::process(float* out, std::size_t len) noexcept {
  ScopedFlushDenormals flush_denormals;
  const std::size_t frames = len / 2;
  // Growing is the one allocation here, and only for a block longer than
  // any before; should it fail, the block is silence rather than thrown.
  try {
    ensure_capacity(frames);
  } catch (...) {
    std::fill_n(out, 2 * frames, 0.0f);
    return;
  }

  run_nodes(frames);
  mix_terminal_nodes(frames);
  run_master_chain(frames);

  for (std::size_t i = 0; i < frames; ++i) {
    out[2 * i] = left_[i];
    out[2 * i + 1] = right_[i];
  }
  taps_.update(out, frames);
}

void GraphEngine::run_nodes(std::size_t frames) noexcept {
  RuntimeGraph& g = *graph_;
  for (RuntimeNode& node : g.nodes) {
    node.buffer.resize(frames);
    std::fill(node.buffer.begin(), node.buffer.end(), 0.0f);
  }
  std::fill(g.source_known.begin(), g.source_known.end(), std::uint8_t{0});

  for (const Step& step : g.schedule.steps) {
    const std::span<const std::uint32_t> nodes = g.schedule.nodes_of(step);
    switch (step.kind) {
      case StepKind::Node:
        run_node(nodes.front(), frames);
        break;
      case StepKind::DriftBatch:
        run_batch<Drift>(nodes, frames);
        break;
      case StepKind::FmBatch:
        run_batch<FmVoice>(nodes, frames);
        break;
    }
  }
}

void GraphEngine::run_node(std::uint32_t index, std::size_t frames) noexcept {
  RuntimeGraph& g = *graph_;
  apply_control_modulation(index);
  const float* input = silence_.data();
  const std::size_t first = g.audio_offsets[index];
  const std::size_t last = g.audio_offsets[index + 1];
  if (first != last) {
    // Summed from zero: 0 + x, not x, so that a -0 source reads as +0.
    float* sum = input_.data();
    const float* source = g.nodes[g.audio_sources[first]].buffer.data();
    for (std::size_t i = 0; i < frames; ++i) sum[i] = source[i] + 0.0f;
    for (std::size_t k = first + 1; k < last; ++k) {
      source = g.nodes[g.audio_sources[k]].buffer.data();
      for (std::size_t i = 0; i < frames; ++i) sum[i] += source[i];
    }
    input = sum;
  }
  RuntimeNode& node = g.nodes[index];
  node.audio->process(input, node.buffer.data(), frames);
  g.source_known[index] = 0;
}

// A batch step holds nodes of the one type Node, none of which reads
// another, so all their modulation can come first; the batchable types
// ignore their audio input.
template <typename Node>
void GraphEngine::run_batch(std::span<const std::uint32_t> members, std::size_t frames) noexcept {
  RuntimeGraph& g = *graph_;
  for (std::uint32_t index : members) apply_control_modulation(index);
  std::array<Node*, kLargestBatch> nodes;
  std::array<float*, kLargestBatch> outputs;
  for (std::size_t k = 0; k < members.size(); ++k) {
    RuntimeNode& member = g.nodes[members[k]];
    nodes[k] = static_cast<Node*>(member.audio.get());
    outputs[k] = member.buffer.data();
  }
  Node::process_group(nodes.data(), outputs.data(), members.size(), frames);
  for (std::uint32_t index : members) g.source_known[index] = 0;
}

void GraphEngine::apply_control_modulation(std::size_t target) noexcept {
  RuntimeGraph& g = *graph_;
  RuntimeNode& node = g.nodes[target];
  for (std::size_t k = g.control_offsets[target]; k < g.control_offsets[target + 1]; ++k) {
    const ControlInput& input = g.control_inputs[k];
    if (!g.source_known[input.source]) {
      const std::vector<float>& source = g.nodes[input.source].buffer;
      g.source_values[input.source] =
          source_value(source.data(), source.size(), input.modulator_source);
      g.source_known[input.source] = 1;
    }
    const float v = g.source_values[input.source];
    const float value = control_value(input, v, globals_, node.rhythm, sample_rate_);
    if (const std::optional<ParamId> param = param_of(input.port))
      node.audio->set(*param, value);
    else
      node.pan = value;
  }
}

void GraphEngine::mix_terminal_nodes(std::size_t frames) noexcept {
  std::fill_n(left_.begin(), frames, 0.0f);
  std::fill_n(right_.begin(), frames, 0.0f);
  for (std::size_t index : graph_->terminal_nodes) {
    const RuntimeNode& node = graph_->nodes[index];
    const float pan = clamp(node.pan, 0.0f, 1.0f);
    const float angle = pan * dsp::kPi / 2.0f;
    const float gain_left = std::cos(angle);
    const float gain_right = std::sin(angle);
    const float* x = node.buffer.data();
    for (std::size_t i = 0; i < frames; ++i) {
      left_[i] += gain_left * x[i];
      right_[i] += gain_right * x[i];
    }
  }
}

// Each node stage reads one buffer and writes the other; swapping the two
// vectors passes the result on without copying.
void GraphEngine::run_master_chain(std::size_t frames) noexcept {
  const auto stage = [&](AudioNode& node, std::vector<float>& channel) {
    node.process(channel.data(), scratch_.data(), frames);
    channel.swap(scratch_);
  };
  stage(saturation_, left_);
  stage(filter_left_, left_);
  stage(delay_left_, left_);
  compressor_left_.process(left_.data(), frames);
  dc_left_.process(left_.data(), frames);
  stage(saturation_, right_);
  stage(filter_right_, right_);
  stage(delay_right_, right_);
  compressor_right_.process(right_.data(), frames);
  dc_right_.process(right_.data(), frames);
  // The master filters are recursive: once a non-finite sample has passed
  // them, every later sample is non-finite too, so the block's last frame
  // tells whether their memories are lost.
  if (frames > 0 && (!std::isfinite(left_[frames - 1]) || !std::isfinite(right_[frames - 1])))
    master_poisoned_ = true;

  const float volume = globals_.master_volume;
  for (std::size_t i = 0; i < frames; ++i) left_[i] = volume * left_[i];
  for (std::size_t i = 0; i < frames; ++i) right_[i] = volume * right_[i];

  limiter_left_.process(left_.data(), frames);
  limiter_right_.process(right_.data(), frames);
}

void GraphEngine::restart_master_chain() noexcept {
  dc_left_.reset();
  dc_right_.reset();
  saturation_.reset();
  filter_left_.reset();
  filter_right_.reset();
  delay_left_.reset();
  delay_right_.reset();
  compressor_left_.envelope = compressor_right_.envelope = 0.0f;
  limiter_left_.envelope = limiter_right_.envelope = 0.0f;
  master_poisoned_ = false;
}

}  // namespace tonalith
