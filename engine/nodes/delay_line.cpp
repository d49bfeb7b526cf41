#include "engine/nodes/delay_line.h"

#include <algorithm>

#include "engine/nodes/dsp_math.h"

namespace tonalith {

// At least one slot, so that rates too low to be supported still index safely.
DelayLine::DelayLine(float sample_rate, float delay_time)
    : buffer_(std::max<std::size_t>(dsp::to_count(kMaxDelayTime * sample_rate), 1), 0.0f),
      delay_time_(delay_time),
      sample_rate_(sample_rate) {}

void DelayLine::process(const float* in, float* out, std::size_t n) noexcept {
  const std::size_t size = buffer_.size();
  // Clamped delay times never exceed the line; the bound keeps an unclamped
  // construction value from reading outside it.
  const std::size_t delay = std::min(dsp::to_count(delay_time_ * sample_rate_), size);
  const std::size_t read_offset = size - delay;
  float* buffer = buffer_.data();
  const float feedback = feedback_, mix = mix_, dry = 1.0f - mix_;
  std::size_t w = write_pos_;
  for (std::size_t i = 0; i < n; ++i) {
    const float x = in[i];
    std::size_t r = w + read_offset;
    if (r >= size) r -= size;
    const float delayed = buffer[r];
    buffer[w] = x + feedback * delayed;
    if (++w == size) w = 0;
    out[i] = dry * x + mix * delayed;
  }
  write_pos_ = w;
}

void DelayLine::set(ParamId id, float value) noexcept {
  if (id == ParamId::DelayTime) {
    delay_time_ = dsp::clamp(value, kMinDelayTime, kMaxDelayTime);
  } else if (id == ParamId::Feedback) {
    feedback_ = dsp::clamp(value, 0.0f, kMaxFeedback);
  } else if (id == ParamId::Mix) {
    mix_ = dsp::clamp(value, 0.0f, 1.0f);
  }
}

void DelayLine::reset() noexcept {
  std::fill(buffer_.begin(), buffer_.end(), 0.0f);
  write_pos_ = 0;
}

}  // namespace tonalith
