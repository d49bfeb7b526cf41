// The vector functions against the double-precision ones: at most one unit
// in the last place from the correctly rounded result over a dense sweep of
// every argument range, the edge values, and identical results from the
// SSE2 and the AVX2 kernels.
#include "engine/nodes/vector_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace tonalith::vmath {
namespace {

using BlockFn = void (*)(const float*, float*, std::size_t) noexcept;

// memcpy reads a float's bit pattern without breaking aliasing rules; from_bits does the reverse.
std::uint32_t bits_of(float f) {
  std::uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

float from_bits(std::uint32_t u) {
  float f;
  std::memcpy(&f, &u, sizeof f);
  return f;
}

// Distance in representable floats; 0 for two NaNs.
std::int64_t ulps_between(float a, float b) {
  if (std::isnan(a) && std::isnan(b)) return 0;
  // A NaN against a number counts as the largest distance, failing any ulp bound.
  if (std::isnan(a) || std::isnan(b)) return std::numeric_limits<std::int64_t>::max();
  // Maps sign-magnitude bits onto one ordered integer line: negatives become minus their magnitude
  // bits, so +0 and -0 both map to 0 and neighbouring floats differ by 1, e.g. 1.0f (0x3f800000)
  // and the next float up are 1 apart.
  const auto ordered = [](float f) {
    const std::int32_t i = static_cast<std::int32_t>(bits_of(f));
    return i < 0 ? -static_cast<std::int64_t>(i & 0x7fffffff) : static_cast<std::int64_t>(i);
  };
  return std::llabs(ordered(a) - ordered(b));
}

// Ties a name to a member pointer into Kernels, so one table drives each kernel set, and to a
// double-precision reference function.
struct Function {
  const char* name;
  BlockFn Kernels::*kernel;
  double (*reference)(double);
  // Bit patterns of the positive arguments swept; negatives are swept too.
  std::uint32_t sweep_end;
};

// 0x7f800000 is the bit pattern of +infinity, and the sweep stops below it, so tanh, log10 and
// exp10 cover every finite magnitude; infinities and NaN are left to the edge-value test.
const Function kFunctions[] = {
    {"sin", &Kernels::sin, [](double x) { return std::sin(x); }, 0x49000000u},  // to 2^19
    {"tanh", &Kernels::tanh, [](double x) { return std::tanh(x); }, 0x7f800000u},
    {"log10", &Kernels::log10, [](double x) { return std::log10(x); }, 0x7f800000u},
    {"exp10", &Kernels::exp10, [](double x) { return std::pow(10.0, x); }, 0x7f800000u},
};

// SSE2 comes first so its results are stored before any AVX2 results are compared with them; AVX2
// joins only when avx2_kernels() returns non-null.
std::vector<const Kernels*> all_kernels() {
  std::vector<const Kernels*> k{&sse2_kernels()};
  if (avx2_kernels()) k.push_back(avx2_kernels());
  return k;
}

// Every 997th float of both signs (about 4 million arguments per function
// and kernel set), each against the double-precision function rounded to
// float.
TEST(VectorMathTest, WithinOneUlpOverADenseSweep) {
  // Each block takes up to 4096 arguments 997 bit patterns apart, so start advances by 4096 * 997
  // patterns per block.
  constexpr std::uint32_t kStride = 997;
  constexpr std::size_t kBlock = 4096;
  std::vector<float> x(kBlock), y(kBlock), y_sse2(kBlock);
  for (const Function& f : kFunctions) {
    std::int64_t worst = 0;
    float worst_at = 0.0f;
    for (std::uint32_t sign : {0u, 0x80000000u}) {
      for (std::uint64_t start = 0; start < f.sweep_end; start += kBlock * kStride) {
        std::size_t n = 0;
        // The last block of a range may hold fewer than 4096 arguments; n counts what was filled.
        for (std::uint64_t b = start; b < f.sweep_end && n < kBlock; b += kStride)
          x[n++] = from_bits(static_cast<std::uint32_t>(b) | sign);
        for (const Kernels* k : all_kernels()) {
          (k->*f.kernel)(x.data(), y.data(), n);
          for (std::size_t i = 0; i < n; ++i) {
            // The reference runs in double and is rounded once to float, giving the correctly
            // rounded target that the one-ulp bound is measured against.
            const float expected = static_cast<float>(f.reference(x[i]));
            const std::int64_t d = ulps_between(y[i], expected);
            // Keeps the largest error over both signs and all kernel sets, with its argument for
            // the failure message.
            if (d > worst) worst = d, worst_at = x[i];
          }
          if (k == &sse2_kernels()) {
            y_sse2 = y;
          } else {
            // Kernel sets must agree bit for bit, not merely within one ulp of each other.
            for (std::size_t i = 0; i < n; ++i)
              ASSERT_EQ(bits_of(y[i]), bits_of(y_sse2[i]))
                  << f.name << " differs between the kernels at " << x[i];
          }
        }
      }
    }
    EXPECT_LE(worst, 1) << f.name << " at " << worst_at;
    // RecordProperty writes the worst distance into the test report even when the bound holds.
    RecordProperty(std::string(f.name) + "_max_ulp", static_cast<int>(worst));
  }
}

TEST(VectorMathTest, EdgeValues) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Includes signed zeros, subnormals, the smallest normal, values around 2^18 for sin, the float
  // range limits, infinities and NaN.
  const float edges[] = {0.0f,
                         -0.0f,
                         std::numeric_limits<float>::denorm_min(),
                         -std::numeric_limits<float>::denorm_min(),
                         std::numeric_limits<float>::min(),
                         1e-30f,
                         -1e-30f,
                         0x1p-12f,
                         1.0f,
                         -1.0f,
                         9.0f,
                         10.0f,
                         -37.9f,
                         38.5f,
                         -46.0f,
                         39.0f,
                         262143.98f,
                         262144.0f,
                         -262144.0f,
                         1e30f,
                         -1e30f,
                         std::numeric_limits<float>::max(),
                         -std::numeric_limits<float>::max(),
                         inf,
                         -inf,
                         nan};
  for (const Function& f : kFunctions) {
    for (const Kernels* k : all_kernels()) {
      for (float x : edges) {
        float y;
        (k->*f.kernel)(&x, &y, 1);
        const float expected = static_cast<float>(f.reference(x));
        EXPECT_LE(ulps_between(y, expected), 1) << f.name << "(" << x << ") on " << k->name;
        // ulps_between counts +0 and -0 as equal, so a zero result has its sign checked
        // separately, e.g. sin(-0.0) must stay -0.0.
        if (expected == 0.0f && !std::isnan(y)) {
          EXPECT_EQ(std::signbit(y), std::signbit(expected)) << f.name << "(" << x << ")";
        }
      }
    }
  }
}

// Short blocks and tails go through the same lanes as long ones.
TEST(VectorMathTest, BlockLengthDoesNotChangeResults) {
  // 37 arguments run from -5.0 up to 8.32 in steps of 0.37; 37 is prime, so every piece length
  // above 1 leaves a shorter tail.
  std::vector<float> x(37);
  for (std::size_t i = 0; i < x.size(); ++i) x[i] = 0.37f * static_cast<float>(i) - 5.0f;
  for (const Function& f : kFunctions) {
    for (const Kernels* k : all_kernels()) {
      std::vector<float> whole(x.size());
      (k->*f.kernel)(x.data(), whole.data(), x.size());
      for (std::size_t n : {1u, 3u, 5u, 8u, 9u}) {
        // Each piece is written over its own input, so the kernels also run with aliased input and
        // output.
        std::vector<float> pieces(x);  // in place
        for (std::size_t i = 0; i < x.size(); i += n)
          (k->*f.kernel)(pieces.data() + i, pieces.data() + i, std::min(n, x.size() - i));
        for (std::size_t i = 0; i < x.size(); ++i)
          ASSERT_EQ(bits_of(pieces[i]), bits_of(whole[i])) << f.name << " n=" << n << " i=" << i;
      }
    }
  }
}

// The FM lane kernel gives the same samples from either kernel set and in
// any grouping of the voices.
TEST(VectorMathTest, FmKernelsAgreeInEveryGrouping) {
  // Seven voices give uneven groups, e.g. groups of 4 run as 4 then 3.
  constexpr std::size_t kVoices = 7, kFrames = 301;
  // Each phase buffer keeps three zero entries before and after the kFrames phases.
  std::vector<std::vector<float>> phases(kVoices, std::vector<float>(kFrames + 6, 0.0f));
  std::vector<FmLanes> lanes(kVoices);
  for (std::size_t v = 0; v < kVoices; ++v) {
    float p = 0.1f * static_cast<float>(v);
    // Phases start at 0.1 * v, step by 0.003 * (v + 1) per frame and wrap at 1.0, so each voice
    // runs at its own rate in [0, 1).
    for (std::size_t i = 0; i < kFrames; ++i) {
      phases[v][3 + i] = p;
      p += 0.003f * static_cast<float>(v + 1);
      if (p >= 1.0f) p -= 1.0f;
    }
    const float f = static_cast<float>(v);
    lanes[v] = FmLanes{{1.0f + f, 2.0f, 0.5f},
                       {1.5f + 0.3f * f, 0.8f, 2.0f},
                       {0.05f * f, 0.1f, 0.3f},
                       {0.0f, 0.1f * f, -0.2f},
                       0.6f,
                       1.0f + 0.25f * f,
                       phases[v].data(),
                       nullptr};
  }
  const auto run = [&](const Kernels& k, std::size_t group) {
    // Each run starts from a fresh copy of the lanes, so state carried between calls cannot leak
    // from one run into the next.
    std::vector<FmLanes> state = lanes;
    std::vector<std::vector<float>> out(kVoices, std::vector<float>(kFrames));
    std::vector<FmLanes*> ptrs;
    for (std::size_t v = 0; v < kVoices; ++v) {
      state[v].out = out[v].data();
      ptrs.push_back(&state[v]);
    }
    // Voices are passed as consecutive groups through the pointer array, one fm call per group
    // over all frames.
    for (std::size_t v = 0; v < kVoices; v += group)
      k.fm(ptrs.data() + v, std::min(group, kVoices - v), kFrames);
    for (std::size_t v = 0; v < kVoices; ++v)
      out[v].insert(out[v].end(), state[v].last_output, state[v].last_output + 3);
    return out;
  };
  // The reference is the SSE2 set taking one voice per call.
  const auto expected = run(sse2_kernels(), 1);
  for (const Kernels* k : all_kernels())
    for (std::size_t group : {1u, 2u, 3u, 4u, 7u})
      EXPECT_EQ(run(*k, group), expected) << k->name << " in groups of " << group;
}

}  // namespace
}  // namespace tonalith::vmath
