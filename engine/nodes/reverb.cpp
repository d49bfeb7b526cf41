/*
 * Implements the reverb node: two banks of combs and all-passes sized to the sample rate, block
 * processing, parameters set by ParamId, and reset. process cuts the input into chunks and feeds a
 * scaled copy through both comb banks, which add their outputs into one sum per side. Each sum
 * then runs in place through its side's all-passes, and the average of the two sides is blended
 * with the dry input. run_combs advances a bank's eight combs together, four samples per step,
 * ordered to match stepping each comb per sample.
 */
#include "engine/nodes/reverb.h"

#include <xmmintrin.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/nodes/dsp_math.h"

namespace tonalith {

namespace {

using f4 = float __attribute__((vector_size(16)));

// Copying the 16 bytes with memcpy lets p be unaligned and avoids reading floats through a
// vector-typed pointer.
f4 load4(const float* p) noexcept {
  f4 x;
  std::memcpy(&x, p, sizeof x);
  return x;
}

void store4(float* p, f4 x) noexcept {
  std::memcpy(p, &x, sizeof x);
}

constexpr std::array<std::size_t, Reverb::kCombCount> kCombTunings = {1116, 1188, 1277, 1356,
                                                                      1422, 1491, 1557, 1617};
constexpr std::array<std::size_t, Reverb::kAllPassCount> kAllPassTunings = {556, 441, 341, 225};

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

Comb::Comb(std::size_t length) : buffer_(length, 0.0f) {}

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

// The one-slot floor keeps every element's segment loop advancing; tuning 1116 at 48000 Hz gives
// 1214.
std::size_t Reverb::scaled_length(float sample_rate, std::size_t tuning) noexcept {
  const float scaled = (static_cast<float>(tuning) * sample_rate) / 44100.0f;
  return dsp::to_count(dsp::max(scaled, 1.0f));
}

Reverb::Reverb(float sample_rate)
    : left_combs_(make_bank<Comb>(sample_rate, kCombTunings, 0)),
      right_combs_(make_bank<Comb>(sample_rate, kCombTunings, kStereoSpread)),
      left_allpasses_(make_bank<AllPass>(sample_rate, kAllPassTunings, 0)),
      right_allpasses_(make_bank<AllPass>(sample_rate, kAllPassTunings, kStereoSpread)) {}

// The elements run a block at a time with their state in locals. A bank's
// combs walk the block together, four to a vector: lane k computes exactly
// comb k's scalar step, and the filter-store recursions advance side by
// side. Four samples at a time, each comb's four buffer values load as one
// vector, which adds to the four sums in comb order and transposes into the
// four steps' lanes; the written values transpose back. Segments end where
// any buffer wraps, so the inner loops have no wrap test; a segment's last
// samples step one at a time.
void Reverb::run_combs(Comb* combs, const float* v, float* sum, std::size_t n) noexcept {
  // K is fixed at kCombCount, so one call handles a whole bank.
  constexpr std::size_t K = kCombCount;
  constexpr std::size_t kVectors = K / 4;
  static_assert(K % 4 == 0);
  float* buffer[K];
  std::size_t index[K], size[K];
  f4 store[kVectors], feedback[kVectors], damp1[kVectors], damp2[kVectors];
  for (std::size_t k = 0; k < K; ++k) {
    buffer[k] = combs[k].buffer_.data();
    index[k] = combs[k].index_;
    size[k] = combs[k].buffer_.size();
    store[k / 4][k % 4] = combs[k].filter_store_;
    feedback[k / 4][k % 4] = combs[k].feedback_;
    damp1[k / 4][k % 4] = combs[k].damp1_;
    damp2[k / 4][k % 4] = combs[k].damp2_;
  }
  for (std::size_t i = 0; i < n;) {
    std::size_t run = n - i;
    for (std::size_t k = 0; k < K; ++k) run = std::min(run, size[k] - index[k]);
    float* slot[K];
    for (std::size_t k = 0; k < K; ++k) slot[k] = buffer[k] + index[k];
    std::size_t j = 0;
    // Four samples per pass while at least four remain in the segment; the loop below takes the
    // rest.
    for (; j + 4 <= run; j += 4) {
      const float* input = v + i + j;
      f4 s = load4(sum + i + j);
#pragma GCC unroll 4
      for (std::size_t g = 0; g < kVectors; ++g) {
        float* const* lane = slot + 4 * g;
        // c0..c3 hold this group's four combs, each as samples j..j+3. Reading all four before any
        // write matches per-sample stepping, since within a segment each slot is distinct and is
        // read once and written once.
        __m128 c0 = load4(lane[0] + j), c1 = load4(lane[1] + j);
        __m128 c2 = load4(lane[2] + j), c3 = load4(lane[3] + j);
        // Adding c0 through c3 in turn gives each of the four sums comb 0's output first and comb
        // 3's last, keeping comb order per sample.
        s += c0;
        s += c1;
        s += c2;
        s += c3;
        // After the transpose c0 holds sample j's outputs of the four combs, one per lane, so the
        // filter-store recursion runs sample by sample with a lane per comb.
        _MM_TRANSPOSE4_PS(c0, c1, c2, c3);
        f4 st = store[g];
        // Each step uses the store left by the previous sample, so the four steps must stay in
        // this order; input[t] is broadcast to every lane.
        st = c0 * damp2[g] + st * damp1[g];
        __m128 w0 = input[0] + st * feedback[g];
        st = c1 * damp2[g] + st * damp1[g];
        __m128 w1 = input[1] + st * feedback[g];
        st = c2 * damp2[g] + st * damp1[g];
        __m128 w2 = input[2] + st * feedback[g];
        st = c3 * damp2[g] + st * damp1[g];
        __m128 w3 = input[3] + st * feedback[g];
        store[g] = st;
        // The transpose turns the per-sample written values back into one vector per comb, stored
        // to the four slots it read.
        _MM_TRANSPOSE4_PS(w0, w1, w2, w3);
        store4(lane[0] + j, w0);
        store4(lane[1] + j, w1);
        store4(lane[2] + j, w2);
        store4(lane[3] + j, w3);
      }
      store4(sum + i + j, s);
    }
    // Samples left over when run is not a multiple of four step one at a time with the same lane
    // layout.
    for (; j < run; ++j) {
      const float input = v[i + j];
      float s = sum[i + j];
#pragma GCC unroll 4
      for (std::size_t g = 0; g < kVectors; ++g) {
        float* const* lane = slot + 4 * g;
        const f4 y = {lane[0][j], lane[1][j], lane[2][j], lane[3][j]};
        store[g] = y * damp2[g] + store[g] * damp1[g];
        const f4 written = input + store[g] * feedback[g];
        lane[0][j] = written[0];
        lane[1][j] = written[1];
        lane[2][j] = written[2];
        lane[3][j] = written[3];
        s += y[0];
        s += y[1];
        s += y[2];
        s += y[3];
      }
      sum[i + j] = s;
    }
    // run is bounded by size - index, so index never passes size and wraps to 0 on reaching it.
    for (std::size_t k = 0; k < K; ++k) {
      index[k] += run;
      if (index[k] == size[k]) index[k] = 0;
    }
    i += run;
  }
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
    // Segments end at the buffer's end, so the inner loop needs no wrap test.
    const std::size_t run = std::min(n - i, size - index);
    float* __restrict slot = buffer + index;
    float* __restrict samples = x + i;
    for (std::size_t j = 0; j < run; ++j) {
      const float v = samples[j];
      const float b = slot[j];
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
  // Chunks of 256 keep the scratch arrays on the stack for any n; element state carries across
  // chunks as across calls.
  constexpr std::size_t kChunk = 256;
  float v[kChunk], left[kChunk], right[kChunk];
  for (std::size_t start = 0; start < n; start += kChunk) {
    const std::size_t m = std::min(kChunk, n - start);
    const float* x = in + start;
    // v feeds both banks; left and right start at zero because run_combs adds into them.
    for (std::size_t i = 0; i < m; ++i) v[i] = 0.015f * x[i];
    std::fill_n(left, m, 0.0f);
    std::fill_n(right, m, 0.0f);
    run_combs(left_combs_.data(), v, left, m);
    run_combs(right_combs_.data(), v, right, m);
    for (auto& allpass : left_allpasses_) run_allpass(allpass, left, m);
    for (auto& allpass : right_allpasses_) run_allpass(allpass, right, m);
    float* y = out + start;
    // mix 0 returns the input; mix 1 gives only the average of the two sides.
    for (std::size_t i = 0; i < m; ++i)
      y[i] = (1.0f - mix_) * x[i] + mix_ * ((left[i] + right[i]) * 0.5f);
  }
}

void Reverb::update_combs(float room_size, float damping) noexcept {
  // room_size 0.8 gives feedback 0.84. Damping d gives store = y·(1 - d) + store·d, so more
  // damping smooths the fed-back signal more.
  const float feedback = dsp::min(0.7f * room_size + 0.28f, 0.98f);
  for (auto& comb : left_combs_) comb.set_damping(feedback, damping, 1.0f - damping);
  for (auto& comb : right_combs_) comb.set_damping(feedback, damping, 1.0f - damping);
}

// Other ids change nothing. Setting room size or damping reapplies both to every comb.
void Reverb::set(ParamId id, float value) noexcept {
  if (id == ParamId::Mix) {
    mix_ = dsp::clamp(value, 0.0f, 1.0f);
  } else if (id == ParamId::RoomSize) {
    room_size_ = dsp::clamp(value, 0.0f, 1.0f);
    update_combs(room_size_, dsp::clamp(damping_, 0.0f, 1.0f));
  } else if (id == ParamId::Damping) {
    damping_ = dsp::clamp(value, 0.0f, 1.0f);
    update_combs(dsp::clamp(room_size_, 0.0f, 1.0f), damping_);
  }
}

// Parameters stay; every element returns to silence at index 0.
void Reverb::reset() noexcept {
  for (auto& comb : left_combs_) comb.clear();
  for (auto& comb : right_combs_) comb.clear();
  for (auto& allpass : left_allpasses_) allpass.clear();
  for (auto& allpass : right_allpasses_) allpass.clear();
}

}  // namespace tonalith
