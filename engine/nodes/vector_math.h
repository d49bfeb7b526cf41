// Single-precision sine, tanh, log10 and 10^x over whole blocks, computed
// in SIMD lanes. Each result is the correctly rounded value of the function
// at the same float argument, or one unit in the last place from it; the
// SSE2 and the AVX2 kernels give identical results, and the engine takes
// the AVX2 ones when the processor has them.
//
// This header holds declarations only: it is also compiled for AVX2.
#pragma once

#include <cstddef>

namespace tonalith::vmath {

// One FM voice as the lane kernel sees it. phases holds the voice's phase
// of every sample of the block, behind three leading and followed by three
// trailing slots of any finite value: phases[3 + i] is the phase of sample i.
struct FmLanes {
  float ratio[3];
  float depth[3];
  float feedback[3];
  float last_output[3];  // carried in and out
  float amplitude;
  float mod_depth;
  const float* phases;
  float* out;
};

// One build of the block functions (SSE2 or AVX2).
struct Kernels {
  const char* name;
  // y[i] = f(x[i]) for i < n; x and y may be the same array.
  void (*sin)(const float* x, float* y, std::size_t n) noexcept;
  void (*tanh)(const float* x, float* y, std::size_t n) noexcept;
  void (*log10)(const float* x, float* y, std::size_t n) noexcept;
  void (*exp10)(const float* x, float* y, std::size_t n) noexcept;
  // Renders n samples of every voice; the voices are independent.
  void (*fm)(FmLanes* const* voices, std::size_t count, std::size_t n) noexcept;
};

const Kernels& sse2_kernels() noexcept;
// Null when the processor lacks AVX2.
const Kernels* avx2_kernels() noexcept;
// The kernels the engine runs.
const Kernels& kernels() noexcept;

void sin_block(const float* x, float* y, std::size_t n) noexcept;
void tanh_block(const float* x, float* y, std::size_t n) noexcept;
void log10_block(const float* x, float* y, std::size_t n) noexcept;
void exp10_block(const float* x, float* y, std::size_t n) noexcept;

// One value through the same kernel (the FM voice's reference in its tests).
float sin(float x) noexcept;

}  // namespace tonalith::vmath
