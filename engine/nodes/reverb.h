// The reverb node and the comb and all-pass elements it is built from.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "engine/nodes/audio_node.h"

namespace tonalith {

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
  void set(ParamId id, float value) noexcept override;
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
  // Runs one bank of combs over the n inputs v and adds their outputs into
  // sum, in comb order per sample, exactly as stepping each comb per sample
  // would.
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
