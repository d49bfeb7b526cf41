#include "engine/graph/engine.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/graph/denormals.h"
#include "engine/nodes/dsp_math.h"
#include "engine/nodes/envelope.h"
#include "engine/nodes/fm.h"
#include "engine/nodes/modulator.h"
#include "engine/nodes/oscillator.h"
#include "engine/nodes/reverb.h"

namespace tonalith {

namespace {

using Tag = NodeKind::Tag;
using dsp::clamp;

float param_or(const ParamMap& params, std::string_view name, float fallback) {
  const float* value = params.find(name);
  return value ? *value : fallback;
}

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

bool is_modulator(const NodeKind& kind) {
  return kind.tag == Tag::Lfo || kind.tag == Tag::Drift;
}

}  // namespace

GraphEngine::GraphEngine(float sample_rate, std::size_t block_size)
    : filter_left_(sample_rate, FilterType::LowPass, 1000.0f),
      filter_right_(sample_rate, FilterType::LowPass, 1000.0f),
      delay_left_(sample_rate, 0.25f),
      delay_right_(sample_rate, 0.25f),
      compressor_left_(sample_rate),
      compressor_right_(sample_rate),
      limiter_left_(sample_rate),
      limiter_right_(sample_rate),
      block_size_(block_size),
      sample_rate_(sample_rate) {
  ensure_capacity(block_size);
}

void GraphEngine::load_graph(const SoundGraph& graph) try {
  if (master_poisoned_) restart_master_chain();
  audio_nodes_.clear();
  edges_.clear();
  buffers_.clear();
  base_frequencies_.clear();
  kinds_.clear();
  base_params_.clear();
  pans_.clear();
  rhythm_flags_.clear();

  const std::size_t count = graph.nodes.size();
  audio_nodes_.reserve(count);
  buffers_.reserve(count);
  for (const GraphNode& node : graph.nodes) {
    std::unique_ptr<AudioNode> runtime = build_node(node, sample_rate_);
    for (const auto& [name, value] : node.params) runtime->set_param(name, value);
    base_frequencies_.push_back(param_or(node.params, "frequency", 0.0f));
    kinds_.push_back(node.kind);
    base_params_.push_back(node.params);
    pans_.push_back(param_or(node.params, "pan", 0.5f));
    audio_nodes_.push_back(std::move(runtime));
    std::vector<float>& buffer = buffers_.emplace_back(block_size_, 0.0f);
    buffer.reserve(capacity_);  // so that process never grows it for blocks seen before
  }

  edges_.reserve(graph.connections.size());
  for (const Connection& c : graph.connections)
    edges_.push_back(RuntimeConnection{c.from_node, c.to_node, c.to_port, c.kind});

  exec_order_ = graph.execution_order();
  loaded_graph_ = graph;

  rhythm_flags_.assign(count, false);
  for (const RuntimeConnection& e : edges_) {
    if (e.from_node < count && e.kind == ConnectionKind::Control && e.to_port == "amplitude" &&
        kinds_[e.from_node].tag == Tag::Lfo)
      rhythm_flags_[e.from_node] = true;
  }

  build_routing();

  apply_pitch();
  apply_mod_depth();
  apply_rhythm();
} catch (...) {
  // Out of memory half-way: leave no nodes to run rather than per-node lists
  // of different lengths for the next block (or global change) to index.
  audio_nodes_.clear();
  buffers_.clear();  // some may lack the reserved capacity
  exec_order_.clear();
  terminal_nodes_.clear();
  throw;
}

std::optional<GraphEngine::Port> GraphEngine::port_from_name(std::string_view name) {
  static constexpr Port kPorts[] = {
      Port::Frequency, Port::ModDepth, Port::Amplitude, Port::Op1Ratio,
      Port::Op2Ratio,  Port::Op3Ratio, Port::Cutoff,    Port::Rate,
      Port::DelayTime, Port::Fold,     Port::Mix,       Port::Pan,
  };
  for (Port port : kPorts)
    if (port_name(port) == name) return port;
  return std::nullopt;
}

std::string_view GraphEngine::port_name(Port port) {
  switch (port) {
    case Port::Frequency:
      return "frequency";
    case Port::ModDepth:
      return "mod_depth";
    case Port::Amplitude:
      return "amplitude";
    case Port::Op1Ratio:
      return "op1_ratio";
    case Port::Op2Ratio:
      return "op2_ratio";
    case Port::Op3Ratio:
      return "op3_ratio";
    case Port::Cutoff:
      return "cutoff";
    case Port::Rate:
      return "rate";
    case Port::DelayTime:
      return "delay_time";
    case Port::Fold:
      return "fold";
    case Port::Mix:
      return "mix";
    case Port::Pan:
      return "pan";
  }
  return {};
}

// Resolves the edges once per load into what a block needs. Connections that
// name a missing node, control ports that cannot be modulated and ports
// whose mapping needs a base the node lacks are dropped here: a block would
// skip them anyway.
void GraphEngine::build_routing() {
  const std::size_t count = audio_nodes_.size();
  control_inputs_.clear();
  control_offsets_.assign(count + 1, 0);
  audio_sources_.clear();
  audio_offsets_.assign(count + 1, 0);
  terminal_nodes_.clear();

  std::vector<bool> has_audio_output(count, false);
  for (std::size_t target = 0; target < count; ++target) {
    control_offsets_[target] = control_inputs_.size();
    audio_offsets_[target] = audio_sources_.size();
    for (const RuntimeConnection& e : edges_) {
      if (e.to_node != target || e.from_node >= count) continue;
      if (e.kind == ConnectionKind::Audio) {
        audio_sources_.push_back(e.from_node);
        continue;
      }
      const std::optional<Port> port = port_from_name(e.to_port);
      if (!port) continue;
      const float* base = base_params_[target].find(e.to_port);
      if ((*port == Port::Frequency && (!base || *base <= 0.0f)) ||
          ((*port == Port::Op1Ratio || *port == Port::Op2Ratio || *port == Port::Op3Ratio) &&
           !base))
        continue;
      control_inputs_.push_back(ControlInput{e.from_node, *port, is_modulator(kinds_[e.from_node]),
                                             base != nullptr, base ? *base : 0.0f});
    }
  }
  control_offsets_[count] = control_inputs_.size();
  audio_offsets_[count] = audio_sources_.size();

  // An audio edge into a missing node still counts as the source's output.
  for (const RuntimeConnection& e : edges_)
    if (e.kind == ConnectionKind::Audio && e.from_node < count)
      has_audio_output[e.from_node] = true;
  for (std::size_t i = 0; i < count; ++i)
    if (!has_audio_output[i] && !is_modulator(kinds_[i])) terminal_nodes_.push_back(i);

  build_drift_runs();
}

// Drifts next to each other in the execution order (sources come first, so
// a generated graph's drifts form one run) can render together when none of
// them is modulated by another of the run: their modulation can then all be
// applied before any of them runs. A drift ignores its audio input.
void GraphEngine::build_drift_runs() {
  const std::size_t count = audio_nodes_.size();
  const std::size_t length = exec_order_.size();
  drift_runs_.assign(length, 1);
  drift_group_.assign(count, nullptr);
  drift_outputs_.assign(count, nullptr);
  std::vector<bool> in_run(count, false);
  const auto is_drift = [&](std::uint32_t index) {
    return index < count && kinds_[index].tag == Tag::Drift;
  };
  for (std::size_t start = 0; start < length;) {
    if (!is_drift(exec_order_[start])) {
      ++start;
      continue;
    }
    std::size_t end = start;
    while (end < length && is_drift(exec_order_[end])) {
      const std::uint32_t node = exec_order_[end];
      bool depends_on_run = in_run[node];  // a node listed twice runs twice
      for (std::size_t k = control_offsets_[node]; k < control_offsets_[node + 1]; ++k)
        depends_on_run = depends_on_run || in_run[control_inputs_[k].source];
      if (depends_on_run) break;
      in_run[node] = true;
      ++end;
    }
    for (std::size_t p = start; p < end; ++p) in_run[exec_order_[p]] = false;
    drift_runs_[start] = end - start;
    start = end;
  }
}

void GraphEngine::apply_pitch() {
  for (std::size_t i = 0; i < audio_nodes_.size(); ++i) {
    const float base = base_frequencies_[i];
    if (base > 0.0f) audio_nodes_[i]->set_param("frequency", globals_.master_pitch * base);
  }
}

void GraphEngine::apply_mod_depth() {
  for (std::size_t i = 0; i < audio_nodes_.size(); ++i)
    if (const float* base = base_params_[i].find("mod_depth"))
      audio_nodes_[i]->set_param("mod_depth", globals_.master_mod_depth * *base);
}

void GraphEngine::apply_rhythm() {
  for (std::size_t i = 0; i < audio_nodes_.size(); ++i) {
    const ParamMap& params = base_params_[i];
    const float* rate = rhythm_flags_[i] ? params.find("rate") : nullptr;
    if (rate) {
      audio_nodes_[i]->set_param("rate", clamp(globals_.master_rhythm * *rate, 0.01f, 100.0f));
    } else if (kinds_[i].tag == Tag::Delay) {
      if (const float* time = params.find("delay_time"))
        audio_nodes_[i]->set_param("delay_time",
                                   clamp(*time / globals_.master_rhythm, 0.001f, 5.0f));
    }
  }
}

void GraphEngine::set_global_param(std::string_view name, float value) {
  if (name == "master_pitch") {
    globals_.master_pitch = clamp(value, 0.25f, 4.0f);
    apply_pitch();
  } else if (name == "master_mod_depth") {
    globals_.master_mod_depth = clamp(value, 0.0f, 5.0f);
    apply_mod_depth();
  } else if (name == "master_filter_cutoff") {
    globals_.master_filter_cutoff = clamp(value, 50.0f, 0.49f * sample_rate_);
    filter_left_.set_param("cutoff", globals_.master_filter_cutoff);
    filter_right_.set_param("cutoff", globals_.master_filter_cutoff);
  } else if (name == "master_feedback") {
    globals_.master_feedback = clamp(value, 0.0f, 0.9f);
    const float feedback = dsp::min(globals_.master_feedback, 0.95f);
    delay_left_.set_feedback_raw(feedback);
    delay_right_.set_feedback_raw(feedback);
  } else if (name == "master_drive") {
    globals_.master_drive = clamp(value, 1.0f, 20.0f);
    saturation_.set_drive_raw(dsp::min(globals_.master_drive, 50.0f));
  } else if (name == "master_volume") {
    globals_.master_volume = clamp(value, 0.0f, 1.0f);
  } else if (name == "master_rhythm") {
    globals_.master_rhythm = clamp(value, 0.25f, 4.0f);
    apply_rhythm();
  }
}

void GraphEngine::set_global_params(const GlobalParams& params) {
  set_global_param("master_pitch", params.master_pitch);
  set_global_param("master_mod_depth", params.master_mod_depth);
  set_global_param("master_filter_cutoff", params.master_filter_cutoff);
  set_global_param("master_feedback", params.master_feedback);
  set_global_param("master_drive", params.master_drive);
  set_global_param("master_volume", params.master_volume);
  set_global_param("master_rhythm", params.master_rhythm);
}

void GraphEngine::set_node_param(std::size_t node, std::string_view name, float value) {
  if (node < audio_nodes_.size()) audio_nodes_[node]->set_param(name, value);
}

void GraphEngine::reset_nodes() {
  for (const std::unique_ptr<AudioNode>& node : audio_nodes_) node->reset();
}

void GraphEngine::reserve_frames(std::size_t frames) {
  ensure_capacity(frames);
}

void GraphEngine::ensure_capacity(std::size_t frames) {
  if (frames <= capacity_) return;
  for (std::vector<float>* buffer : {&input_, &silence_, &left_, &right_, &scratch_})
    buffer->assign(frames, 0.0f);
  for (std::vector<float>& buffer : buffers_) buffer.reserve(frames);
  // Only once every buffer holds it: a growth that ran out of memory is
  // tried again by the next long block instead of being taken as done.
  capacity_ = frames;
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

  for (std::vector<float>& buffer : buffers_) {
    buffer.resize(frames);
    std::fill(buffer.begin(), buffer.end(), 0.0f);
  }

  const std::size_t count = audio_nodes_.size();
  for (std::size_t position = 0; position < exec_order_.size();) {
    const std::size_t run = drift_runs_[position];
    if (run > 1) {
      for (std::size_t k = 0; k < run; ++k) apply_control_modulation(exec_order_[position + k]);
      for (std::size_t k = 0; k < run; ++k) {
        const std::uint32_t index = exec_order_[position + k];
        drift_group_[k] = static_cast<Drift*>(audio_nodes_[index].get());
        drift_outputs_[k] = buffers_[index].data();
      }
      Drift::process_group(drift_group_.data(), drift_outputs_.data(), run, frames);
      position += run;
      continue;
    }
    const std::uint32_t index = exec_order_[position++];
    if (index >= count) continue;
    apply_control_modulation(index);
    const float* input = silence_.data();
    const std::size_t first = audio_offsets_[index];
    const std::size_t last = audio_offsets_[index + 1];
    if (first != last) {
      // Summed from zero: 0 + x, not x, so that a -0 source reads as +0.
      float* sum = input_.data();
      const float* source = buffers_[audio_sources_[first]].data();
      for (std::size_t i = 0; i < frames; ++i) sum[i] = source[i] + 0.0f;
      for (std::size_t k = first + 1; k < last; ++k) {
        source = buffers_[audio_sources_[k]].data();
        for (std::size_t i = 0; i < frames; ++i) sum[i] += source[i];
      }
      input = sum;
    }
    audio_nodes_[index]->process(input, buffers_[index].data(), frames);
  }

  mix_terminal_nodes(frames);
  run_master_chain(frames);

  for (std::size_t i = 0; i < frames; ++i) {
    out[2 * i] = left_[i];
    out[2 * i + 1] = right_[i];
  }
  taps_.update(out, frames);
}

void GraphEngine::apply_control_modulation(std::size_t target) noexcept {
  for (std::size_t k = control_offsets_[target]; k < control_offsets_[target + 1]; ++k) {
    const ControlInput& input = control_inputs_[k];
    const std::vector<float>& source = buffers_[input.source];
    const float n = static_cast<float>(std::max<std::size_t>(source.size(), 1));
    float v;
    if (input.modulator_source) {
      float sum = 0.0f;
      for (float x : source) sum += x;
      v = sum / n;
    } else {
      float sum = 0.0f;
      for (float x : source) sum += x * x;
      v = std::sqrt(sum / n);
    }
    const float value = control_value(input, v, target);
    if (input.port == Port::Pan)
      pans_[target] = value;
    else
      audio_nodes_[target]->set_param(port_name(input.port), value);
  }
}

// Every mapping starts from the load-time base, so two connections to one
// port do not add up: the later one wins.
float GraphEngine::control_value(const ControlInput& input, float v,
                                 std::size_t target) const noexcept {
  const float hi = 0.49f * sample_rate_;
  const bool mean = input.modulator_source;
  const float b = input.base;
  switch (input.port) {
    case Port::Frequency: {
      const float pitched = globals_.master_pitch * b;
      return clamp(mean ? pitched + v : pitched * (1.0f + v), 1.0f, hi);
    }
    case Port::ModDepth: {
      const float depth =
          input.has_base ? globals_.master_mod_depth * b : globals_.master_mod_depth;
      return clamp(mean ? depth + v : depth * (1.0f + v), 0.0f, 20.0f);
    }
    case Port::Amplitude:
      return clamp((input.has_base ? b : 0.5f) * (1.0f + v), 0.0f, 1.0f);
    case Port::Op1Ratio:
    case Port::Op2Ratio:
    case Port::Op3Ratio:
      return clamp(b * (1.0f + v), 0.1f, 16.0f);
    case Port::Cutoff: {
      const float cutoff = input.has_base ? b : 1000.0f;
      return clamp(mean ? cutoff * std::exp2(v / 1000.0f) : cutoff * (1.0f + 2.0f * v), 30.0f, hi);
    }
    case Port::Rate: {
      const float m = rhythm_flags_[target] ? globals_.master_rhythm : 1.0f;
      return clamp((input.has_base ? b : 1.0f) * m * (1.0f + v), 0.01f, 100.0f);
    }
    case Port::DelayTime:
      return clamp(((input.has_base ? b : 0.3f) / globals_.master_rhythm) * (1.0f + v), 0.01f,
                   5.0f);
    case Port::Fold:
      return clamp((input.has_base ? b : 3.0f) * (1.0f + v), 1.0f, 20.0f);
    case Port::Mix:
      return clamp((input.has_base ? b : 0.3f) + v, 0.05f, 0.85f);
    case Port::Pan:
      return clamp((input.has_base ? b : 0.5f) + v, 0.0f, 1.0f);
  }
  return v;
}

void GraphEngine::mix_terminal_nodes(std::size_t frames) noexcept {
  std::fill_n(left_.begin(), frames, 0.0f);
  std::fill_n(right_.begin(), frames, 0.0f);
  for (std::size_t node : terminal_nodes_) {
    const float pan = clamp(node < pans_.size() ? pans_[node] : 0.5f, 0.0f, 1.0f);
    const float angle = pan * dsp::kPi / 2.0f;
    const float gain_left = std::cos(angle);
    const float gain_right = std::sin(angle);
    const float* x = buffers_[node].data();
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
  stage(saturation_, right_);
  stage(filter_right_, right_);
  stage(delay_right_, right_);
  compressor_right_.process(right_.data(), frames);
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
