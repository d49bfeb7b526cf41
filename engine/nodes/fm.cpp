/*
 * Renders three-operator FM voices and a sine wave folder. A voice's process runs it as a
 * one-voice group. process_group copies up to four voices' settings into vmath::FmLanes, fills
 * each lane's phase array chunk by chunk from the voice's running phase, and passes the lanes to
 * the fm kernel. After the block it copies each operator's last_output back so feedback carries
 * into the next call. WaveFolder scales its input and takes the sine through the shared dry/wet
 * blend.
 */
#include "engine/nodes/fm.h"

#include <algorithm>
#include <cmath>

#include "engine/nodes/dry_wet.h"
#include "engine/nodes/dsp_math.h"
#include "engine/nodes/phase_loop.h"
#include "engine/nodes/vector_math.h"

namespace tonalith {

FmVoice::FmVoice(float sample_rate, float frequency)
    : operators_{{{2.0f, 1.5f, 0.0f, 0.0f}, {3.01f, 0.8f, 0.1f, 0.0f}, {0.5f, 0.5f, 0.0f, 0.0f}}},
      frequency_(frequency),
      sample_rate_(sample_rate) {}

// The lane kernel takes the phases of the block as an array; blocks are
// rendered in chunks so that the array fits on the stack.
void FmVoice::process_group(FmVoice* const* voices, float* const* outs, std::size_t count,
                            std::size_t n) noexcept {
  constexpr std::size_t kGroup = 4, kChunk = 256, kPad = 3;
  for (std::size_t first = 0; first < count; first += kGroup) {
    const std::size_t size = std::min(kGroup, count - first);
    // Each lane's phases sit between kPad zeros on either side. The whole array is zeroed once per
    // group and the trailing pad again after every chunk, so a short last chunk is followed by
    // zeros rather than by the previous chunk's phases.
    float phases[kGroup][kPad + kChunk + kPad];
    vmath::FmLanes lanes[kGroup];
    vmath::FmLanes* lane_ptrs[kGroup];
    float increment[kGroup];
    for (std::size_t v = 0; v < size; ++v) {
      FmVoice& voice = *voices[first + v];
      // Cycles per sample, e.g. 220 Hz at 48000 Hz gives about 0.00458.
      increment[v] = voice.frequency_ / voice.sample_rate_;
      vmath::FmLanes& lane = lanes[v];
      for (std::size_t j = 0; j < kOperatorCount; ++j) {
        lane.ratio[j] = voice.operators_[j].ratio;
        lane.depth[j] = voice.operators_[j].depth;
        lane.feedback[j] = voice.operators_[j].feedback;
        lane.last_output[j] = voice.operators_[j].last_output;
      }
      lane.amplitude = voice.amplitude_;
      lane.mod_depth = voice.mod_depth_;
      lane.phases = phases[v];
      lane_ptrs[v] = &lane;
      std::fill_n(phases[v], kPad + kChunk + kPad, 0.0f);
    }
    for (std::size_t start = 0; start < n; start += kChunk) {
      const std::size_t m = std::min(kChunk, n - start);
      for (std::size_t v = 0; v < size; ++v) {
        FmVoice& voice = *voices[first + v];
        float* ph = phases[v] + kPad;
        voice.phase_ =
            dsp::render_phases(voice.phase_, increment[v], ph, m, [](float p) { return p; });
        std::fill_n(ph + m, kPad, 0.0f);
        lanes[v].out = outs[first + v] + start;
      }
      vmath::kernels().fm(lane_ptrs, size, m);
    }
    // last_output stays in the lanes across chunks and is written back only once the whole block
    // is done.
    for (std::size_t v = 0; v < size; ++v)
      for (std::size_t j = 0; j < kOperatorCount; ++j)
        voices[first + v]->operators_[j].last_output = lanes[v].last_output[j];
  }
}

void FmVoice::process(const float*, float* out, std::size_t n) noexcept {
  FmVoice* self = this;
  process_group(&self, &out, 1, n);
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
      // The offset from Op1Ratio picks the operator, e.g. Op3Ratio gives index 2; this needs the
      // three ids to stay consecutive in ParamId.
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
  const float fold = fold_;
  dsp::blend_shaped(
      in, out, n, mix_, [fold](float x) { return (fold * x) * dsp::kPi; },
      [](float* values, std::size_t m) { vmath::sin_block(values, values, m); });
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
