#include "engine/nodes/distortion.h"

#include "engine/nodes/dry_wet.h"
#include "engine/nodes/dsp_math.h"
#include "engine/nodes/vector_math.h"

namespace tonalith {

// The saturation is memoryless: the tanh of a whole chunk runs in SIMD lanes.
void Distortion::process(const float* in, float* out, std::size_t n) noexcept {
  const float drive = drive_;
  dsp::blend_shaped(
      in, out, n, mix_, [drive](float x) { return drive * x; },
      [](float* values, std::size_t m) { vmath::tanh_block(values, values, m); });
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
