// The envelope node.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/nodes/audio_node.h"

namespace tonalith {

// Attack-decay-sustain-release gain. A graph's envelope stays idle and
// silences its input: nothing in the engine opens its gate.
class AdsrEnvelope final : public AudioNode {
 public:
  enum class Stage : std::uint8_t { Idle = 0, Attack = 1, Decay = 2, Sustain = 3, Release = 4 };

  explicit AdsrEnvelope(float sample_rate);

  void process(const float* in, float* out, std::size_t n) noexcept override;
  void set(ParamId id, float value) noexcept override;
  void reset() noexcept override;

  // Gate control. The graph engine never calls these: a graph's envelope
  // stays Idle and silences its input.
  void note_on() noexcept { stage_ = Stage::Attack; }
  void note_off() noexcept { stage_ = Stage::Release; }

  float attack() const { return attack_; }
  float decay() const { return decay_; }
  float sustain() const { return sustain_; }
  float release() const { return release_; }
  float level() const { return level_; }
  Stage stage() const { return stage_; }

 private:
  void step() noexcept;

  float attack_ = 0.01f;
  float decay_ = 0.1f;
  float sustain_ = 0.7f;
  float release_ = 0.3f;
  float sample_rate_;
  float level_ = 0.0f;
  Stage stage_ = Stage::Idle;
};

}  // namespace tonalith
