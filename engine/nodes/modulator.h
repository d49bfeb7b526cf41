// Control-signal sources: a periodic LFO and a slow random drift.
#pragma once

#include "engine/nodes/audio_node.h"
#include "engine/nodes/node_shapes.h"

namespace tonalith {

class ThreadRandom;

// A periodic control signal in one of four shapes.
class Lfo final : public AudioNode {
 public:
  // The rate given here is stored unclamped; set_param clamps it.
  Lfo(float sample_rate, LfoShape shape, float rate = 1.0f);

  // The clamp of "rate".
  static constexpr float kMinRate = 0.01f;
  static constexpr float kMaxRate = 100.0f;

  void process(const float* in, float* out, std::size_t n) noexcept override;
  void set(ParamId id, float value) noexcept override;
  void reset() noexcept override;

  LfoShape shape() const { return shape_; }
  float rate() const { return rate_; }
  float depth() const { return depth_; }
  float phase() const { return phase_; }

 private:
  float rate_;
  float depth_ = 1.0f;
  float phase_ = 0.0f;
  float sample_rate_;
  LfoShape shape_;
};

// A control signal that glides towards random targets at a slow rate.
class Drift final : public AudioNode {
 public:
  // Draws the first target from the calling thread's generator.
  explicit Drift(float sample_rate, float rate = 0.2f);

  void process(const float* in, float* out, std::size_t n) noexcept override;
  void set(ParamId id, float value) noexcept override;
  void reset() noexcept override;

  float period() const { return period_; }
  float depth() const { return depth_; }
  float current() const { return current_; }
  float target() const { return target_; }

  // Renders one block of n samples for each of count distinct drifts, as calling
  // process on each in turn would, draws from the thread's generator
  // included and in the same order. Running several together overlaps
  // their per-sample chains, which one drift alone cannot.
  static void process_group(Drift* const* drifts, float* const* outs, std::size_t count,
                            std::size_t n) noexcept;

 private:
  static float period_for_rate(float rate) noexcept;
  float coefficient() const noexcept;
  template <std::size_t L>
  static void process_lanes(Drift* const* drifts, float* const* outs, std::size_t n,
                            ThreadRandom& random) noexcept;
  // Runs samples [from, n) of the block alone.
  void run(float* out, std::size_t from, std::size_t n, float coefficient,
           ThreadRandom& random) noexcept;

  float period_;
  float depth_ = 1.0f;
  float current_ = 0.0f;
  float target_;
  float sample_rate_;
};

}  // namespace tonalith
