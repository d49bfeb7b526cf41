// Nodes that shape the audio flowing into them: envelope, filter,
// saturation, delay and reverb.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/graph/sound_graph.h"
#include "engine/nodes/audio_node.h"

namespace tonalith {

class AdsrEnvelope final : public AudioNode {
 public:
  enum class Stage : std::uint8_t { Idle = 0, Attack = 1, Decay = 2, Sustain = 3, Release = 4 };

  explicit AdsrEnvelope(float sample_rate);

  void process(const float* in, float* out, std::size_t n) noexcept override;
  void set_param(std::string_view name, float value) noexcept override;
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

// RBJ cookbook low- or high-pass, direct form I. Needs a sample rate of at
// least 40.82 Hz so that the cutoff range [20, 0.49 * rate] is not empty.
class BiquadFilter final : public AudioNode {
 public:
  struct Coefficients {
    float b0, b1, b2, a1, a2;  // already divided by a0
  };

  // The cutoff given here is not clamped; set_param clamps it.
  BiquadFilter(float sample_rate, FilterType type, float cutoff = 1000.0f);

  void process(const float* in, float* out, std::size_t n) noexcept override;
  void set_param(std::string_view name, float value) noexcept override;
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

// tanh saturation with a dry/wet mix; also serves the Limiter and Mixer kinds.
class Distortion final : public AudioNode {
 public:
  Distortion() = default;

  void process(const float* in, float* out, std::size_t n) noexcept override;
  void set_param(std::string_view name, float value) noexcept override;
  void reset() noexcept override;

  // Stores the drive unchanged, for callers that apply their own limit.
  void set_drive_raw(float drive) noexcept { drive_ = drive; }

  float drive() const { return drive_; }
  float mix() const { return mix_; }

 private:
  float drive_ = 2.0f;
  float mix_ = 1.0f;
};

// Feedback echo over a five-second line allocated at construction.
class DelayLine final : public AudioNode {
 public:
  // The delay time given here is not clamped; set_param clamps it.
  explicit DelayLine(float sample_rate, float delay_time = 0.3f);

  void process(const float* in, float* out, std::size_t n) noexcept override;
  void set_param(std::string_view name, float value) noexcept override;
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

// Damped feedback comb of the reverb.
class Comb {
 public:
  explicit Comb(std::size_t length);

  float step(float v) noexcept {
    const float y = buffer_[index_];
    filter_store_ = y * damp2_ + filter_store_ * damp1_;
    buffer_[index_] = v + filter_store_ * feedback_;
    if (++index_ == buffer_.size()) index_ = 0;
    return y;
  }
  void set_damping(float feedback, float damp1, float damp2) noexcept {
    feedback_ = feedback;
    damp1_ = damp1;
    damp2_ = damp2;
  }
  void clear() noexcept;

  std::size_t size() const { return buffer_.size(); }
  float feedback() const { return feedback_; }
  float damp1() const { return damp1_; }
  float damp2() const { return damp2_; }

 private:
  friend class Reverb;  // runs whole banks a block at a time

  std::vector<float> buffer_;
  std::size_t index_ = 0;
  float feedback_ = 0.84f;
  float damp1_ = 0.4f;
  float damp2_ = 0.6f;
  float filter_store_ = 0.0f;
};

// Schroeder all-pass of the reverb, feedback 0.5.
class AllPass {
 public:
  explicit AllPass(std::size_t length);

  float step(float v) noexcept {
    const float b = buffer_[index_];
    buffer_[index_] = v + 0.5f * b;
    if (++index_ == buffer_.size()) index_ = 0;
    return b - 0.5f * v;
  }
  void clear() noexcept;

  std::size_t size() const { return buffer_.size(); }

 private:
  friend class Reverb;  // runs the chain a block at a time

  std::vector<float> buffer_;
  std::size_t index_ = 0;
};

// Mono reverb: two banks of eight combs into four all-passes each, the right
// bank 23 samples longer.
class Reverb final : public AudioNode {
 public:
  static constexpr std::size_t kCombCount = 8;
  static constexpr std::size_t kAllPassCount = 4;
  static constexpr std::size_t kStereoSpread = 23;

  explicit Reverb(float sample_rate);

  void process(const float* in, float* out, std::size_t n) noexcept override;
  void set_param(std::string_view name, float value) noexcept override;
  void reset() noexcept override;

  // Element length for a tuning in samples at 44100 Hz.
  static std::size_t scaled_length(float sample_rate, std::size_t tuning) noexcept;

  const std::array<Comb, kCombCount>& left_combs() const { return left_combs_; }
  const std::array<Comb, kCombCount>& right_combs() const { return right_combs_; }
  const std::array<AllPass, kAllPassCount>& left_allpasses() const { return left_allpasses_; }
  const std::array<AllPass, kAllPassCount>& right_allpasses() const { return right_allpasses_; }
  float mix() const { return mix_; }
  float room_size() const { return room_size_; }
  float damping() const { return damping_; }

 private:
  void update_combs(float room_size, float damping) noexcept;
  // Adds the outputs of combs[0..K) for the n inputs v into sum, in comb
  // order per sample, exactly as stepping each comb per sample would.
  template <std::size_t K>
  static void run_combs(Comb* combs, const float* v, float* sum, std::size_t n) noexcept;
  // Passes the n samples of x through one all-pass, in place.
  static void run_allpass(AllPass& allpass, float* x, std::size_t n) noexcept;

  std::array<Comb, kCombCount> left_combs_;
  std::array<Comb, kCombCount> right_combs_;
  std::array<AllPass, kAllPassCount> left_allpasses_;
  std::array<AllPass, kAllPassCount> right_allpasses_;
  float mix_ = 0.3f;
  float room_size_ = 0.8f;
  float damping_ = 0.4f;
};

}  // namespace tonalith
