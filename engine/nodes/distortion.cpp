#include "engine/nodes/distortion.h"

#include <cmath>

#include "engine/nodes/dsp_math.h"

namespace tonalith {

void Distortion::process(const float* in, float* out, std::size_t n) noexcept {
  const float drive = drive_, mix = mix_, dry = 1.0f - mix_;
  for (std::size_t i = 0; i < n; ++i) {
    const float x = in[i];
    out[i] = dry * x + mix * std::tanh(drive * x);
  }
}

void Distortion::set(ParamId id, float value) noexcept {
  if (id == ParamId::Drive) {
    drive_ = dsp::clamp(value, 1.0f, kMaxDrive);
  } else if (id == ParamId::Mix) {
    mix_ = dsp::clamp(value, 0.0f, 1.0f);
  }
}

void Distortion::reset() noexcept {}

}  // namespace tonalith
