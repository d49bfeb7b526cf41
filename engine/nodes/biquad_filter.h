// The filter node; the master chain's low-passes are two of them.
#pragma once

#include <cstddef>

#include "engine/nodes/audio_node.h"
#include "engine/nodes/node_shapes.h"

namespace tonalith {

// RBJ cookbook low- or high-pass, direct form I. Needs a sample rate of at
// least 40.82 Hz so that the cutoff range [20, 0.49 * rate] is not empty.
class BiquadFilter final : public AudioNode {
 public:
  // The normalised coefficients of the filter's difference equation.
  struct Coefficients {
    float b0, b1, b2, a1, a2;  // already divided by a0
  };

  // The cutoff given here is not clamped; set_param clamps it.
  BiquadFilter(float sample_rate, FilterType type, float cutoff = 1000.0f);

  void process(const float* in, float* out, std::size_t n) noexcept override;
  void set(ParamId id, float value) noexcept override;
  void reset() noexcept override;

  FilterType filter_type() const { return type_; }
  float cutoff() const { return cutoff_; }
  float q() const { return q_; }
  const Coefficients& coefficients() const { return coef_; }

 private:
  void update_coefficients() noexcept;

  float cutoff_;
  float q_ = 0.707f;
  float sample_rate_;
  float x1_ = 0.0f, x2_ = 0.0f, y1_ = 0.0f, y2_ = 0.0f;
  Coefficients coef_{};
  FilterType type_;
};

}  // namespace tonalith
