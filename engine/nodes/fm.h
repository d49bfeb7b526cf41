// A three-operator FM voice and a sine wave folder.
#pragma once

#include <array>
#include <cstddef>

#include "engine/nodes/audio_node.h"

namespace tonalith {

// One operator of an FM voice.
struct FmOperator {
  float ratio;        // phase as a multiple of the voice's phase
  float depth;        // output scale
  float feedback;     // share of the previous output added to the phase
  float last_output;  // output of the previous sample
};

// A sine carrier under three sine operators in series, each modulating the next.
class FmVoice final : public AudioNode {
 public:
  static constexpr std::size_t kOperatorCount = 3;

  explicit FmVoice(float sample_rate, float frequency = 220.0f);

  void process(const float* in, float* out, std::size_t n) noexcept override;
  void set(ParamId id, float value) noexcept override;
  void reset() noexcept override;

  // Renders n samples of each voice into its output, exactly as each
  // voice's own process would, with the voices side by side in SIMD lanes.
  static void process_group(FmVoice* const* voices, float* const* outs, std::size_t count,
                            std::size_t n) noexcept;

  // Sets "ratio" or "depth" of operator index (from 0); anything else is
  // ignored.
  void set_op(std::size_t index, std::string_view field, float value) noexcept;

  const std::array<FmOperator, kOperatorCount>& operators() const { return operators_; }
  float frequency() const { return frequency_; }
  float amplitude() const { return amplitude_; }
  float mod_depth() const { return mod_depth_; }
  float phase() const { return phase_; }

 private:
  std::array<FmOperator, kOperatorCount> operators_;
  float frequency_;
  float amplitude_ = 0.5f;
  float mod_depth_ = 1.0f;
  float phase_ = 0.0f;
  float sample_rate_;
};

// Folds its input back on itself through a sine, with a dry/wet mix.
class WaveFolder final : public AudioNode {
 public:
  WaveFolder() = default;

  void process(const float* in, float* out, std::size_t n) noexcept override;
  void set(ParamId id, float value) noexcept override;
  void reset() noexcept override;

  float fold() const { return fold_; }
  float mix() const { return mix_; }

 private:
  float fold_ = 3.0f;
  float mix_ = 1.0f;
};

}  // namespace tonalith
