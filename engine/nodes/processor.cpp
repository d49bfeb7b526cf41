/*
 * Implements the block processing and parameter handling of five nodes: an ADSR envelope, a biquad
 * low- or high-pass, tanh saturation, a feedback delay and a comb/all-pass reverb. Each process
 * call reads n samples from in and writes n to out. It carries the node's running state into the
 * next call: envelope stage and level, filter history, delay write position, and element indices
 * and filter stores. set_param matches a name, clamps the value, stores it and recomputes derived
 * state where there is some, while a name that matches nothing changes nothing. reset clears
 * running state and keeps parameters.
 */
#include "engine/nodes/processor.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/nodes/dsp_math.h"

namespace tonalith {
namespace {

// Truncating float-to-count conversion that saturates instead of being
// undefined: NaN and negatives give 0.
std::size_t to_count(float v) noexcept {
  // Written as a negated comparison so that NaN, for which every comparison is false, takes this
  // branch along with zero and negatives; e.g. to_count(-1.0f) and to_count(NaN) give 0, while
  // to_count(3.7f) truncates to 3.
  if (!(v > 0.0f)) return 0;
  // The largest size_t, converted to float, rounds up to the next power of two, so this test
  // catches every value the cast below could not represent.
  if (v >= static_cast<float>(std::numeric_limits<std::size_t>::max())) {
    return std::numeric_limits<std::size_t>::max();
  }
  return static_cast<std::size_t>(v);
}

// Comb lengths in samples at 44100 Hz, scaled to the real rate by Reverb::scaled_length; the
// constructor adds kStereoSpread to each for the right bank.
constexpr std::array<std::size_t, Reverb::kCombCount> kCombTunings = {1116, 1188, 1277, 1356,
                                                                      1422, 1491, 1557, 1617};
constexpr std::array<std::size_t, Reverb::kAllPassCount> kAllPassTunings = {556, 441, 341, 225};

// Builds the whole array in one braced initialiser through a pack expansion over the indices,
// because Comb and AllPass have only a length constructor and cannot be default-built and filled
// afterwards. With N = 4 it expands to four Element(scaled_length(rate, tunings[i] + spread))
// calls in index order.
template <class Element, std::size_t N>
std::array<Element, N> make_bank(float sample_rate, const std::array<std::size_t, N>& tunings,
                                 std::size_t spread) {
  return [&]<std::size_t... I>(std::index_sequence<I...>) {
    return std::array<Element, N>{
        Element(Reverb::scaled_length(sample_rate, tunings[I] + spread))...};
  }
  (std::make_index_sequence<N>{});
}

}  // namespace

// --- AdsrEnvelope -----------------------------------------------------------

AdsrEnvelope::AdsrEnvelope(float sample_rate) : sample_rate_(sample_rate) {}

// Each slope is set so a full segment lasts its time in seconds: at 48000 Hz with attack 0.01 the
// level rises by 1/480 per sample and reaches 1 after 480 samples; decay covers 1 down to sustain
// in decay seconds, and release covers sustain down to 0 in release seconds.
void AdsrEnvelope::step() noexcept {
  switch (stage_) {
    case Stage::Idle:
      level_ = 0.0f;
      break;
    case Stage::Attack:
      level_ += 1.0f / (sample_rate_ * attack_);
      if (level_ >= 1.0f) {
        level_ = 1.0f;
        stage_ = Stage::Decay;
      }
      break;
    case Stage::Decay:
      level_ -= (1.0f - sustain_) / (sample_rate_ * decay_);
      // With sustain 1 the decrement is 0 and this test passes on the first Decay sample, moving
      // straight to Sustain.
      if (level_ <= sustain_) {
        level_ = sustain_;
        stage_ = Stage::Sustain;
      }
      break;
    case Stage::Sustain:
      break;
    case Stage::Release:
      // The slope is scaled to the sustain level, not to the current level, so a release begun
      // from a higher level during attack or decay lasts proportionally longer than release
      // seconds.
      level_ -= sustain_ / (sample_rate_ * release_);
      if (level_ <= 0.0f) {
        level_ = 0.0f;
        stage_ = Stage::Idle;
      }
      break;
  }
}

void AdsrEnvelope::process(const float* in, float* out, std::size_t n) noexcept {
  // The Idle branch produces what n steps would, without calling step for each sample.
  if (stage_ == Stage::Idle) {
    // The step holds the level at 0 and the stage at Idle for every sample.
    level_ = 0.0f;
    for (std::size_t i = 0; i < n; ++i) out[i] = in[i] * 0.0f;
    return;
  }
  // The step runs before the multiply, so the first sample after note_on already carries one
  // attack increment.
  for (std::size_t i = 0; i < n; ++i) {
    step();
    out[i] = in[i] * level_;
  }
}

// The 0.001-second floor keeps the three time divisors in step nonzero.
void AdsrEnvelope::set_param(std::string_view name, float value) noexcept {
  if (name == "attack") {
    attack_ = dsp::max(value, 0.001f);
  } else if (name == "decay") {
    decay_ = dsp::max(value, 0.001f);
  } else if (name == "sustain") {
    sustain_ = dsp::clamp(value, 0.0f, 1.0f);
  } else if (name == "release") {
    release_ = dsp::max(value, 0.001f);
  }
}

void AdsrEnvelope::reset() noexcept {
  stage_ = Stage::Idle;
  level_ = 0.0f;
}

// --- BiquadFilter -----------------------------------------------------------

BiquadFilter::BiquadFilter(float sample_rate, FilterType type, float cutoff)
    : cutoff_(cutoff), sample_rate_(sample_rate), type_(type) {
  update_coefficients();
}

void BiquadFilter::update_coefficients() noexcept {
  // Example at 48000 Hz, cutoff 12000 and q 0.707: w0 = pi/2, c = 0, s = 1, alpha ≈ 0.707 and a0 ≈
  // 1.707, giving low-pass b0 = b2 ≈ 0.293, b1 ≈ 0.586, a1 = 0 and a2 ≈ 0.172.
  const float w0 = (dsp::kTwoPi * cutoff_) / sample_rate_;
  const float c = std::cos(w0);
  const float s = std::sin(w0);
  const float alpha = s / (2.0f * q_);
  const float a0 = 1.0f + alpha;
  // The low-pass numerator sums to 2(1 - c)/a0, the same as 1 + a1 + a2, so its gain at DC is 1;
  // the high-pass numerator sums to 0, so it blocks DC. Every type other than HighPass takes the
  // low-pass branch.
  if (type_ == FilterType::HighPass) {
    coef_.b0 = ((1.0f + c) * 0.5f) / a0;
    coef_.b1 = -(1.0f + c) / a0;
  } else {
    coef_.b0 = ((1.0f - c) * 0.5f) / a0;
    coef_.b1 = (1.0f - c) / a0;
  }
  coef_.b2 = coef_.b0;
  coef_.a1 = (-2.0f * c) / a0;
  coef_.a2 = (1.0f - alpha) / a0;
}

void BiquadFilter::process(const float* in, float* out, std::size_t n) noexcept {
  // History is copied to locals for the loop and written back after it, so the filter continues
  // without a break across block boundaries.
  const Coefficients k = coef_;
  float x1 = x1_, x2 = x2_, y1 = y1_, y2 = y2_;
  for (std::size_t i = 0; i < n; ++i) {
    const float x = in[i];
    // Output from the current input and the two previous inputs and outputs; the histories then
    // shift one place, each older slot taking its value before the newer one is overwritten.
    float y = (k.b0 * x + k.b1 * x1) + k.b2 * x2;
    y -= k.a1 * y1;
    y -= k.a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    out[i] = y;
  }
  x1_ = x1;
  x2_ = x2;
  y1_ = y1;
  y2_ = y2;
}

void BiquadFilter::set_param(std::string_view name, float value) noexcept {
  // Either change recomputes all five coefficients, keeping coef_ in step with cutoff_ and q_.
  if (name == "cutoff") {
    cutoff_ = dsp::clamp(value, 20.0f, 0.49f * sample_rate_);
    update_coefficients();
  } else if (name == "resonance") {
    q_ = dsp::clamp(value, 0.1f, 20.0f);
    update_coefficients();
  }
}

// Only the history is cleared; cutoff, q and coefficients remain.
void BiquadFilter::reset() noexcept {
  x1_ = x2_ = y1_ = y2_ = 0.0f;
}

// --- Distortion -------------------------------------------------------------

void Distortion::process(const float* in, float* out, std::size_t n) noexcept {
  // Parameters are read once per block. With drive 2 and mix 1, input 0.5 gives tanh(1) ≈ 0.762;
  // with mix 0.5 it gives 0.5·0.5 + 0.5·0.762 ≈ 0.631.
  const float drive = drive_, mix = mix_, dry = 1.0f - mix_;
  for (std::size_t i = 0; i < n; ++i) {
    const float x = in[i];
    out[i] = dry * x + mix * std::tanh(drive * x);
  }
}

void Distortion::set_param(std::string_view name, float value) noexcept {
  if (name == "drive") {
    drive_ = dsp::clamp(value, 1.0f, 50.0f);
  } else if (name == "mix") {
    mix_ = dsp::clamp(value, 0.0f, 1.0f);
  }
}

// The node keeps no state between samples, so there is nothing to clear.
void Distortion::reset() noexcept {}

// --- DelayLine --------------------------------------------------------------

// At least one slot, so that rates too low to be supported still index safely.
DelayLine::DelayLine(float sample_rate, float delay_time)
    : buffer_(std::max<std::size_t>(to_count(5.0f * sample_rate), 1), 0.0f),
      delay_time_(delay_time),
      sample_rate_(sample_rate) {}

// Each output uses the input written delay samples earlier: at 48000 Hz the line holds 240000
// slots, a 0.3 s delay gives delay 14400 and read_offset 225600, and reading at w + 225600,
// wrapped, lands 14400 slots behind the write position.
void DelayLine::process(const float* in, float* out, std::size_t n) noexcept {
  const std::size_t size = buffer_.size();
  // Clamped delay times never exceed the line; the bound keeps an unclamped
  // construction value from reading outside it.
  const std::size_t delay = std::min(to_count(delay_time_ * sample_rate_), size);
  // When delay equals size, read_offset is 0 and the read takes the slot about to be overwritten,
  // written size samples ago; a delay that truncates to 0 gives an offset of size, which the wrap
  // below also turns into w.
  const std::size_t read_offset = size - delay;
  float* buffer = buffer_.data();
  const float feedback = feedback_, mix = mix_, dry = 1.0f - mix_;
  std::size_t w = write_pos_;
  for (std::size_t i = 0; i < n; ++i) {
    const float x = in[i];
    // w is below size and read_offset at most size, so one subtraction always brings r into range.
    std::size_t r = w + read_offset;
    if (r >= size) r -= size;
    // The delayed sample is read before slot w is overwritten, which matters when r equals w.
    const float delayed = buffer[r];
    // The delayed sample is fed back into the line, so an echo recurs each delay period, scaled by
    // feedback each time.
    buffer[w] = x + feedback * delayed;
    if (++w == size) w = 0;
    out[i] = dry * x + mix * delayed;
  }
  write_pos_ = w;
}

void DelayLine::set_param(std::string_view name, float value) noexcept {
  if (name == "delay_time") {
    // The 5-second upper bound matches the line length allocated in the constructor.
    delay_time_ = dsp::clamp(value, 0.001f, 5.0f);
  } else if (name == "feedback") {
    feedback_ = dsp::clamp(value, 0.0f, 0.95f);
  } else if (name == "mix") {
    mix_ = dsp::clamp(value, 0.0f, 1.0f);
  }
}

void DelayLine::reset() noexcept {
  // Parameters and the line's length are kept; only the stored audio and the write position return
  // to their start.
  std::fill(buffer_.begin(), buffer_.end(), 0.0f);
  write_pos_ = 0;
}

// --- Reverb -----------------------------------------------------------------

Comb::Comb(std::size_t length) : buffer_(length, 0.0f) {}

// Clears the stored signal and the damping filter's memory; feedback and damping coefficients
// stay.
void Comb::clear() noexcept {
  std::fill(buffer_.begin(), buffer_.end(), 0.0f);
  index_ = 0;
  filter_store_ = 0.0f;
}

AllPass::AllPass(std::size_t length) : buffer_(length, 0.0f) {}

void AllPass::clear() noexcept {
  std::fill(buffer_.begin(), buffer_.end(), 0.0f);
  index_ = 0;
}

// The one-slot floor keeps size - index at least 1, so the segment loops in run_combs and
// run_allpass always advance. At 48000 Hz tuning 1116 gives 1214 samples, and the right bank's
// 1139 gives 1239.
std::size_t Reverb::scaled_length(float sample_rate, std::size_t tuning) noexcept {
  const float scaled = (static_cast<float>(tuning) * sample_rate) / 44100.0f;
  return to_count(dsp::max(scaled, 1.0f));
}

// Combs keep Comb's own defaults, feedback 0.84 and damping 0.4/0.6, which are what update_combs
// derives from the default room_size 0.8 and damping 0.4.
Reverb::Reverb(float sample_rate)
    : left_combs_(make_bank<Comb>(sample_rate, kCombTunings, 0)),
      right_combs_(make_bank<Comb>(sample_rate, kCombTunings, kStereoSpread)),
      left_allpasses_(make_bank<AllPass>(sample_rate, kAllPassTunings, 0)),
      right_allpasses_(make_bank<AllPass>(sample_rate, kAllPassTunings, kStereoSpread)) {}

// The elements run a block at a time with their state in locals. A group of
// combs walks the block together, four to a vector: lane k computes exactly
// comb k's scalar step, the filter stores of the group advance side by side,
// and each sample's sum is still built in comb order. Segments end where any
// buffer of the group wraps, so the inner loop has no wrap test.
template <std::size_t K>
void Reverb::run_combs(Comb* combs, const float* v, float* sum, std::size_t n) noexcept {
  using f4 = float __attribute__((vector_size(16)));
  // Combs are packed four to an f4, so the group size has to fill whole vectors.
  static_assert(K % 4 == 0);
  constexpr std::size_t kVectors = K / 4;
  float* buffer[K];
  std::size_t index[K], size[K];
  f4 store[kVectors], feedback[kVectors], damp1[kVectors], damp2[kVectors];
  for (std::size_t k = 0; k < K; ++k) {
    buffer[k] = combs[k].buffer_.data();
    index[k] = combs[k].index_;
    size[k] = combs[k].buffer_.size();
    // Lane k % 4 of vector k / 4 holds comb k; e.g. comb 6 is lane 2 of vector 1.
    store[k / 4][k % 4] = combs[k].filter_store_;
    feedback[k / 4][k % 4] = combs[k].feedback_;
    damp1[k / 4][k % 4] = combs[k].damp1_;
    damp2[k / 4][k % 4] = combs[k].damp2_;
  }
  for (std::size_t i = 0; i < n;) {
    std::size_t run = n - i;
    // The segment ends at the first wrap of any buffer: if one comb stands at index 1210 of 1214,
    // the run is at most 4 samples, after which that index reaches 1214 and wraps to 0.
    for (std::size_t k = 0; k < K; ++k) run = std::min(run, size[k] - index[k]);
    float* slot[K];
    for (std::size_t k = 0; k < K; ++k) slot[k] = buffer[k] + index[k];
    for (std::size_t j = 0; j < run; ++j) {
      const float input = v[i + j];
      float s = sum[i + j];
#pragma GCC unroll 4
      for (std::size_t g = 0; g < kVectors; ++g) {
        float* const* lane = slot + 4 * g;
        // Each lane reads its comb's output before writing the same slot, as Comb::step does; the
        // scalar input is broadcast to all four lanes.
        const f4 y = {lane[0][j], lane[1][j], lane[2][j], lane[3][j]};
        store[g] = y * damp2[g] + store[g] * damp1[g];
        const f4 written = input + store[g] * feedback[g];
        lane[0][j] = written[0];
        lane[1][j] = written[1];
        lane[2][j] = written[2];
        lane[3][j] = written[3];
        // Lanes are added one by one in comb order rather than by a vector reduction, so the float
        // sum matches stepping the combs one at a time.
        s += y[0];
        s += y[1];
        s += y[2];
        s += y[3];
      }
      sum[i + j] = s;
    }
    for (std::size_t k = 0; k < K; ++k) {
      index[k] += run;
      if (index[k] == size[k]) index[k] = 0;
    }
    i += run;
  }
  // Only index and filter store change during a run; feedback and damping are only read, so they
  // are not written back.
  for (std::size_t k = 0; k < K; ++k) {
    combs[k].index_ = index[k];
    combs[k].filter_store_ = store[k / 4][k % 4];
  }
}

void Reverb::run_allpass(AllPass& allpass, float* x, std::size_t n) noexcept {
  float* buffer = allpass.buffer_.data();
  const std::size_t size = allpass.buffer_.size();
  std::size_t index = allpass.index_;
  for (std::size_t i = 0; i < n;) {
    // Segments end at the buffer's end, so the inner loop has no wrap test; slot points into the
    // element's buffer and samples into the caller's block, which the restrict qualifiers declare
    // as not overlapping.
    const std::size_t run = std::min(n - i, size - index);
    float* __restrict slot = buffer + index;
    float* __restrict samples = x + i;
    for (std::size_t j = 0; j < run; ++j) {
      const float v = samples[j];
      const float b = slot[j];
      // Example: input 1 over a stored 0 writes 1 back and outputs -0.5.
      slot[j] = v + 0.5f * b;
      samples[j] = b - 0.5f * v;
    }
    index += run;
    if (index == size) index = 0;
    i += run;
  }
  allpass.index_ = index;
}

void Reverb::process(const float* in, float* out, std::size_t n) noexcept {
  // Chunks of 256 keep the three scratch arrays on the stack for any n; element state carries
  // across chunks as across calls.
  constexpr std::size_t kChunk = 256;
  constexpr std::size_t kGroup = 8;
  static_assert(kCombCount % kGroup == 0);
  float v[kChunk], left[kChunk], right[kChunk];
  for (std::size_t start = 0; start < n; start += kChunk) {
    const std::size_t m = std::min(kChunk, n - start);
    const float* x = in + start;
    // v feeds every comb of both banks; left and right start at zero because run_combs adds into
    // them.
    for (std::size_t i = 0; i < m; ++i) v[i] = 0.015f * x[i];
    std::fill_n(left, m, 0.0f);
    std::fill_n(right, m, 0.0f);
    // kGroup equals kCombCount, so each bank takes one run_combs call.
    for (std::size_t g = 0; g < kCombCount; g += kGroup)
      run_combs<kGroup>(&left_combs_[g], v, left, m);
    for (std::size_t g = 0; g < kCombCount; g += kGroup)
      run_combs<kGroup>(&right_combs_[g], v, right, m);
    // The all-passes run in series, each in place on its side's summed comb output.
    for (auto& allpass : left_allpasses_) run_allpass(allpass, left, m);
    for (auto& allpass : right_allpasses_) run_allpass(allpass, right, m);
    float* y = out + start;
    // The wet signal is the average of the two sides; mix 0 returns the input unchanged.
    for (std::size_t i = 0; i < m; ++i)
      y[i] = (1.0f - mix_) * x[i] + mix_ * ((left[i] + right[i]) * 0.5f);
  }
}

void Reverb::update_combs(float room_size, float damping) noexcept {
  // Room size in [0, 1] maps linearly to feedback from 0.28 to 0.98. Damping d gives the comb
  // filter store = y·(1 - d) + store·d, so more damping smooths the fed-back signal more.
  const float feedback = dsp::min(0.7f * room_size + 0.28f, 0.98f);
  for (auto& comb : left_combs_) comb.set_damping(feedback, damping, 1.0f - damping);
  for (auto& comb : right_combs_) comb.set_damping(feedback, damping, 1.0f - damping);
}

void Reverb::set_param(std::string_view name, float value) noexcept {
  if (name == "mix") {
    mix_ = dsp::clamp(value, 0.0f, 1.0f);
  } else if (name == "room_size") {
    room_size_ = dsp::clamp(value, 0.0f, 1.0f);
    // Changing either of room size and damping reapplies both to every comb, taking the other from
    // its stored value.
    update_combs(room_size_, dsp::clamp(damping_, 0.0f, 1.0f));
  } else if (name == "damping") {
    damping_ = dsp::clamp(value, 0.0f, 1.0f);
    update_combs(dsp::clamp(room_size_, 0.0f, 1.0f), damping_);
  }
}

// Parameters stay; every comb and all-pass returns to silence at index 0.
void Reverb::reset() noexcept {
  for (auto& comb : left_combs_) comb.clear();
  for (auto& comb : right_combs_) comb.clear();
  for (auto& allpass : left_allpasses_) allpass.clear();
  for (auto& allpass : right_allpasses_) allpass.clear();
}

}  // namespace tonalith
