// The saturation node; the master chain's first stage is one too.
#pragma once

#include <cstddef>

#include "engine/nodes/audio_node.h"

namespace tonalith {

// tanh saturation with a dry/wet mix; also serves the Limiter and Mixer kinds.
class Distortion final : public AudioNode {
 public:
  Distortion() = default;

  // The upper clamp of "drive".
  static constexpr float kMaxDrive = 50.0f;

  void process(const float* in, float* out, std::size_t n) noexcept override;
  void set(ParamId id, float value) noexcept override;
  void reset() noexcept override;

  // Stores the drive unchanged, for callers that apply their own limit.
  void set_drive_raw(float drive) noexcept { drive_ = drive; }

  float drive() const { return drive_; }
  float mix() const { return mix_; }

 private:
  float drive_ = 2.0f;
  float mix_ = 1.0f;
};

}  // namespace tonalith
