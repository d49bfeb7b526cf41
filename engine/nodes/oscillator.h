// The sound sources: periodic oscillators and noise.
#pragma once

#include <array>

#include "engine/nodes/audio_node.h"
#include "engine/nodes/node_shapes.h"

namespace tonalith {

// A periodic source in one of five waveforms.
class Oscillator final : public AudioNode {
 public:
  // The waveform (and pulse width) is fixed for the node's life.
  Oscillator(float sample_rate, OscillatorType type, float frequency = 440.0f);

  void process(const float* in, float* out, std::size_t n) noexcept override;
  void set(ParamId id, float value) noexcept override;
  void reset() noexcept override;

  OscillatorType::Wave waveform() const { return waveform_; }
  float pulse_width() const { return pulse_width_; }
  float frequency() const { return frequency_; }
  float amplitude() const { return amplitude_; }
  float phase() const { return phase_; }
  float sample_rate() const { return sample_rate_; }

 private:
  OscillatorType::Wave waveform_;
  float pulse_width_;
  float frequency_;
  float amplitude_ = 1.0f;
  float phase_ = 0.0f;
  float sample_rate_;
};

// White, pink or brown noise from the thread's generator.
class NoiseGenerator final : public AudioNode {
 public:
  explicit NoiseGenerator(NoiseType type);

  void process(const float* in, float* out, std::size_t n) noexcept override;
  void set(ParamId id, float value) noexcept override;
  void reset() noexcept override;

  NoiseType noise_type() const { return noise_type_; }
  float amplitude() const { return amplitude_; }
  float brown_state() const { return brown_; }

 private:
  float amplitude_ = 1.0f;
  std::array<float, 7> pink_{};  // b0 .. b6
  float brown_ = 0.0f;
  NoiseType noise_type_;
};

}  // namespace tonalith
