// The echo node; the master chain runs two of them.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/nodes/audio_node.h"

namespace tonalith {

// Feedback echo over a five-second line allocated at construction.
class DelayLine final : public AudioNode {
 public:
  // The delay time given here is not clamped; set_param clamps it.
  explicit DelayLine(float sample_rate, float delay_time = 0.3f);

  // The clamps of "delay_time" (the line holds the longest) and "feedback".
  static constexpr float kMinDelayTime = 0.001f;
  static constexpr float kMaxDelayTime = 5.0f;
  static constexpr float kMaxFeedback = 0.95f;

  void process(const float* in, float* out, std::size_t n) noexcept override;
  void set(ParamId id, float value) noexcept override;
  void reset() noexcept override;

  // Stores the feedback unchanged, for callers that apply their own limit.
  void set_feedback_raw(float feedback) noexcept { feedback_ = feedback; }

  std::size_t buffer_size() const { return buffer_.size(); }
  std::size_t write_position() const { return write_pos_; }
  float delay_time() const { return delay_time_; }
  float feedback() const { return feedback_; }
  float mix() const { return mix_; }

 private:
  std::vector<float> buffer_;
  std::size_t write_pos_ = 0;
  float delay_time_;
  float feedback_ = 0.4f;
  float mix_ = 0.5f;
  float sample_rate_;
};

}  // namespace tonalith
