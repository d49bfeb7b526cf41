// The runtime form of a sound: one audio node per graph node, run in
// execution order once per block, mixed to stereo and sent through a fixed
// master chain (saturation, low-pass, delay, compressor, DC blocker, volume,
// limiter).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/graph/global_params.h"
#include "engine/graph/master_chain.h"
#include "engine/graph/runtime_graph.h"
#include "engine/graph/sound_graph.h"
#include "engine/graph/taps.h"
#include "engine/nodes/audio_node.h"
#include "engine/nodes/biquad_filter.h"
#include "engine/nodes/delay_line.h"
#include "engine/nodes/distortion.h"

namespace tonalith {

// The engine has no lock of its own; its owner guards it. A load can be
// split so that only its first and last steps need that guard: take a
// load_context, build without the guard, install with it.
class GraphEngine {
 public:
  GraphEngine(float sample_rate, std::size_t block_size);
  ~GraphEngine();
  GraphEngine(const GraphEngine&) = delete;
  GraphEngine& operator=(const GraphEngine&) = delete;

  // Replaces the runtime graph. The master chain, the global values and the
  // taps carry on untouched, except that master stages left non-finite by an
  // earlier sound start afresh. Should building run out of memory, the
  // engine is left with no nodes to run.
  void load_graph(const SoundGraph& graph);

  // What building needs from the engine's changing state, copied.
  struct LoadContext {
    GlobalParams globals;
    std::size_t reserve_frames = 0;
  };
  LoadContext load_context() const;
  // Builds graph's runtime form with the context's global values applied.
  // Reads only what never changes after construction, so it needs no guard.
  std::unique_ptr<RuntimeGraph> build(std::shared_ptr<const SoundGraph> graph,
                                      const LoadContext& context) const;
  // Swaps a built graph in and returns the one it replaces, for the caller
  // to free after letting go of the guard. Constant time, unless the global
  // values changed since the context was taken (they are then applied
  // again) or the master chain must start afresh.
  std::unique_ptr<RuntimeGraph> install(std::unique_ptr<RuntimeGraph> built,
                                        const LoadContext& context) noexcept;

  // Sets one of the seven global controls, clamped (a NaN passes the clamp);
  // other names change nothing.
  void set_global_param(std::string_view name, float value);
  void set_global(GlobalId id, float value);
  // Applies every value under its own name, in the order of the global
  // table: how a fresh engine takes over another engine's controls.
  void set_global_params(const GlobalParams& params);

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

  // The last graph given to load_graph; null before the first load.
  const std::shared_ptr<const SoundGraph>& loaded_graph() const { return graph_->source; }
  GlobalParams global_params() const { return globals_; }
  const OutputTaps& taps() const { return taps_; }
  float level() const { return taps_.level(); }
  void read_waveform(float* out, std::uint32_t points) const { taps_.read_waveform(out, points); }

  float sample_rate() const { return sample_rate_; }
  std::size_t node_count() const { return graph_->nodes.size(); }
  AudioNode& node(std::size_t i) { return *graph_->nodes[i].audio; }
  const AudioNode& node(std::size_t i) const { return *graph_->nodes[i].audio; }
  const std::vector<RuntimeNode>& nodes() const { return graph_->nodes; }
  const std::vector<RuntimeConnection>& edges() const { return graph_->edges; }
  const std::vector<std::uint32_t>& exec_order() const { return graph_->exec_order; }

  const Distortion& saturation() const { return saturation_; }
  const BiquadFilter& filter_left() const { return filter_left_; }
  const BiquadFilter& filter_right() const { return filter_right_; }
  const DelayLine& delay_left() const { return delay_left_; }
  const DelayLine& delay_right() const { return delay_right_; }

 private:
  void apply_node_globals(RuntimeGraph& graph, const GlobalParams& globals) const;
  void ensure_capacity(std::size_t frames);
  void run_nodes(std::size_t frames) noexcept;
  void run_node(std::uint32_t index, std::size_t frames) noexcept;
  template <typename Node>
  void run_batch(std::span<const std::uint32_t> members, std::size_t frames) noexcept;
  void apply_control_modulation(std::size_t target) noexcept;
  void mix_terminal_nodes(std::size_t frames) noexcept;
  void run_master_chain(std::size_t frames) noexcept;
  void restart_master_chain() noexcept;

  const float sample_rate_;
  const std::size_t block_size_;

  // Never null: an engine without a load holds an empty graph.
  std::unique_ptr<RuntimeGraph> graph_;

  Distortion saturation_;
  BiquadFilter filter_left_;
  BiquadFilter filter_right_;
  DelayLine delay_left_;
  DelayLine delay_right_;
  MasterCompressor compressor_left_;
  MasterCompressor compressor_right_;
  // After the compressors: the saturation and the compressors turn an
  // asymmetric wave into an offset of their own, which only a blocker
  // behind them removes; the limiter still has the last word on the peaks.
  DcBlocker dc_left_;
  DcBlocker dc_right_;
  MasterLimiter limiter_left_;
  MasterLimiter limiter_right_;
  // Set once a non-finite sample has reached the recursive master stages:
  // their memories then stay non-finite and the limiter would silence every
  // later sound.
  bool master_poisoned_ = false;

  OutputTaps taps_;
  GlobalParams globals_;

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
