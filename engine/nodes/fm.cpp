#include "engine/nodes/fm.h"

#include <cmath>

#include "engine/nodes/dsp_math.h"

namespace tonalith {

FmVoice::FmVoice(float sample_rate, float frequency)
    : operators_{{{2.0f, 1.5f, 0.0f, 0.0f}, {3.01f, 0.8f, 0.1f, 0.0f}, {0.5f, 0.5f, 0.0f, 0.0f}}},
      frequency_(frequency),
      sample_rate_(sample_rate) {}

void FmVoice::process(const float*, float* out, std::size_t n) noexcept {
  const float increment = frequency_ / sample_rate_;
  float p = phase_;
  for (std::size_t i = 0; i < n; ++i) {
    float m = 0.0f;
    for (auto& op : operators_) {
      const float a = op.feedback * op.last_output + (m + p * op.ratio);
      const float output = op.depth * std::sin(dsp::kTwoPi * a);
      op.last_output = output;
      m = output;
    }
    out[i] = amplitude_ * std::sin(dsp::kTwoPi * (p + mod_depth_ * m));
    p = dsp::advance_phase(p, increment);
  }
  phase_ = p;
}

void FmVoice::set(ParamId id, float value) noexcept {
  switch (id) {
    case ParamId::Frequency:
      frequency_ = value;
      break;
    case ParamId::Amplitude:
      amplitude_ = value;
      break;
    case ParamId::ModDepth:
      mod_depth_ = value;
      break;
    case ParamId::Feedback:
      for (auto& op : operators_) op.feedback = value;
      break;
    case ParamId::Op1Ratio:
    case ParamId::Op2Ratio:
    case ParamId::Op3Ratio:
      operators_[static_cast<std::size_t>(id) - static_cast<std::size_t>(ParamId::Op1Ratio)].ratio =
          value;
      break;
    case ParamId::Op1Depth:
    case ParamId::Op2Depth:
    case ParamId::Op3Depth:
      operators_[static_cast<std::size_t>(id) - static_cast<std::size_t>(ParamId::Op1Depth)].depth =
          value;
      break;
    default:
      break;
  }
}

void FmVoice::set_op(std::size_t index, std::string_view field, float value) noexcept {
  if (index >= operators_.size()) return;
  if (field == "ratio") {
    operators_[index].ratio = value;
  } else if (field == "depth") {
    operators_[index].depth = value;
  }
}

void FmVoice::reset() noexcept {
  phase_ = 0.0f;
  for (auto& op : operators_) op.last_output = 0.0f;
}

void WaveFolder::process(const float* in, float* out, std::size_t n) noexcept {
  const float fold = fold_, mix = mix_, dry = 1.0f - mix_;
  for (std::size_t i = 0; i < n; ++i) {
    const float x = in[i];
    out[i] = dry * x + mix * std::sin((fold * x) * dsp::kPi);
  }
}

void WaveFolder::set(ParamId id, float value) noexcept {
  if (id == ParamId::Fold) {
    fold_ = dsp::clamp(value, 1.0f, 20.0f);
  } else if (id == ParamId::Mix) {
    mix_ = dsp::clamp(value, 0.0f, 1.0f);
  }
}

void WaveFolder::reset() noexcept {}

}  // namespace tonalith
