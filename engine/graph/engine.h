// The runtime form of a sound: one audio node per graph node, run in
// execution order once per block, mixed to stereo and sent through a fixed
// master chain (saturation, low-pass, delay, compressor, volume, limiter).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/graph/master_chain.h"
#include "engine/graph/sound_graph.h"
#include "engine/graph/taps.h"
#include "engine/nodes/audio_node.h"
#include "engine/nodes/biquad_filter.h"
#include "engine/nodes/delay_line.h"
#include "engine/nodes/distortion.h"
#include "engine/nodes/modulator.h"

namespace tonalith {

struct RuntimeConnection {
  std::size_t from_node = 0;
  std::size_t to_node = 0;
  std::string to_port;
  ConnectionKind kind = ConnectionKind::Audio;
};

// The seven global controls with their starting values.
struct GlobalParams {
  float master_pitch = 1.0f;
  float master_mod_depth = 1.0f;
  float master_filter_cutoff = 1000.0f;
  float master_feedback = 0.0f;
  float master_drive = 1.0f;
  float master_volume = 0.8f;
  float master_rhythm = 1.0f;
};

class GraphEngine {
 public:
  GraphEngine(float sample_rate, std::size_t block_size);
  GraphEngine(const GraphEngine&) = delete;
  GraphEngine& operator=(const GraphEngine&) = delete;

  // Replaces the runtime graph. The master chain, the global values and the
  // taps carry on untouched, except that master stages left non-finite by an
  // earlier sound start afresh.
  void load_graph(const SoundGraph& graph);

  // Sets one of the seven global controls, clamped; other names do nothing.
  void set_global_param(std::string_view name, float value);
  // Applies every value under its own name, in the order a fresh engine
  // needs to take over another engine's controls.
  void set_global_params(const GlobalParams& params);

  void apply_mod_depth();
  void apply_rhythm();

  // Renders floor(len / 2) interleaved stereo frames into out as one block;
  // an odd last sample is left as it was. Allocates only when a block longer
  // than any before arrives; never throws.
  void process(float* out, std::size_t len) noexcept;

  // Sizes the working buffers for blocks of up to frames frames, so that
  // process need not grow them on the audio thread. Kept across loads;
  // never shrinks.
  void reserve_frames(std::size_t frames);

  // One node's set_param (load-time bases stay); ignored for an index
  // beyond the node list.
  void set_node_param(std::size_t node, std::string_view name, float value);
  // Clears the running state of every node, in index order.
  void reset_nodes();

  const std::optional<SoundGraph>& loaded_graph() const { return loaded_graph_; }
  GlobalParams global_params() const { return globals_; }
  const OutputTaps& taps() const { return taps_; }
  float level() const { return taps_.level(); }
  void read_waveform(float* out, std::uint32_t points) const { taps_.read_waveform(out, points); }

  float sample_rate() const { return sample_rate_; }
  std::size_t block_size() const { return block_size_; }
  std::size_t node_count() const { return audio_nodes_.size(); }
  AudioNode& node(std::size_t i) { return *audio_nodes_[i]; }
  const AudioNode& node(std::size_t i) const { return *audio_nodes_[i]; }
  const std::vector<RuntimeConnection>& edges() const { return edges_; }
  const std::vector<std::uint32_t>& exec_order() const { return exec_order_; }
  const std::vector<std::vector<float>>& buffers() const { return buffers_; }
  const std::vector<float>& base_frequencies() const { return base_frequencies_; }
  const std::vector<NodeKind>& kinds() const { return kinds_; }
  const std::vector<ParamMap>& base_params() const { return base_params_; }
  const std::vector<float>& pans() const { return pans_; }
  const std::vector<bool>& rhythm_flags() const { return rhythm_flags_; }

  const Distortion& saturation() const { return saturation_; }
  const BiquadFilter& filter_left() const { return filter_left_; }
  const BiquadFilter& filter_right() const { return filter_right_; }
  const DelayLine& delay_left() const { return delay_left_; }
  const DelayLine& delay_right() const { return delay_right_; }
  const MasterCompressor& compressor_left() const { return compressor_left_; }
  const MasterCompressor& compressor_right() const { return compressor_right_; }
  const MasterLimiter& limiter_left() const { return limiter_left_; }
  const MasterLimiter& limiter_right() const { return limiter_right_; }

 private:
  // Ports that control connections can modulate.
  enum class Port : std::uint8_t {
    Frequency,
    ModDepth,
    Amplitude,
    Op1Ratio,
    Op2Ratio,
    Op3Ratio,
    Cutoff,
    Rate,
    DelayTime,
    Fold,
    Mix,
    Pan,
  };

  // A control connection resolved at load: its source, its port and the
  // target's load-time value of that port.
  struct ControlInput {
    std::size_t source;
    Port port;
    bool modulator_source;  // Lfo or Drift: reduced to the mean, else RMS
    bool has_base;
    float base;
  };

  static std::optional<Port> port_from_name(std::string_view name);
  static std::string_view port_name(Port port);
  void apply_pitch();
  void build_routing();
  void build_drift_runs();
  void ensure_capacity(std::size_t frames);
  void apply_control_modulation(std::size_t target) noexcept;
  float control_value(const ControlInput& input, float v, std::size_t target) const noexcept;
  void mix_terminal_nodes(std::size_t frames) noexcept;
  void run_master_chain(std::size_t frames) noexcept;
  void restart_master_chain() noexcept;

  std::vector<std::unique_ptr<AudioNode>> audio_nodes_;
  std::vector<RuntimeConnection> edges_;
  std::vector<std::uint32_t> exec_order_;
  std::vector<std::vector<float>> buffers_;

  Distortion saturation_;
  BiquadFilter filter_left_;
  BiquadFilter filter_right_;
  DelayLine delay_left_;
  DelayLine delay_right_;
  MasterCompressor compressor_left_;
  MasterCompressor compressor_right_;
  MasterLimiter limiter_left_;
  MasterLimiter limiter_right_;
  // Set once a non-finite sample has reached the recursive master stages:
  // their memories then stay non-finite and the limiter would silence every
  // later sound.
  bool master_poisoned_ = false;

  std::vector<float> base_frequencies_;
  std::vector<NodeKind> kinds_;
  std::vector<ParamMap> base_params_;
  std::vector<float> pans_;
  std::vector<bool> rhythm_flags_;
  std::optional<SoundGraph> loaded_graph_;
  OutputTaps taps_;
  GlobalParams globals_;
  std::size_t block_size_;
  float sample_rate_;

  // Routing derived from the edges at load, so that a block only walks
  // precomputed lists: per node, its control inputs and its audio sources
  // (offsets into the flat lists), and the nodes that are heard.
  std::vector<ControlInput> control_inputs_;
  std::vector<std::size_t> control_offsets_;
  std::vector<std::size_t> audio_sources_;
  std::vector<std::size_t> audio_offsets_;
  std::vector<std::size_t> terminal_nodes_;
  // Per position in exec_order_: how many drifts render together from
  // there (1 for any other node), with room for one group's node and
  // output pointers.
  std::vector<std::size_t> drift_runs_;
  std::vector<Drift*> drift_group_;
  std::vector<float*> drift_outputs_;

  // Working buffers of one block, kept between calls and grown only when a
  // longer block arrives.
  std::size_t capacity_ = 0;
  std::vector<float> input_;
  std::vector<float> silence_;
  std::vector<float> left_;
  std::vector<float> right_;
  std::vector<float> scratch_;
};

}  // namespace tonalith
