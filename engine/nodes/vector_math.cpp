/*
 * Picks which build of the block kernels the engine runs: the AVX2 table when the processor
 * reports AVX2, otherwise the SSE2 table defined here. The block functions and the scalar sin all
 * forward through kernels(), so every caller sees the same choice for the life of the process.
 */
#include "engine/nodes/vector_math.h"

#include "engine/nodes/vector_math_table.h"

namespace tonalith::vmath {

const Kernels* avx2_kernel_table() noexcept;  // vector_math_avx2.cpp

namespace {

// Four voices at most side by side, each in one four-lane vector.
void fm_sse2(FmLanes* const* voices, std::size_t count, std::size_t n) noexcept {
  // Voices go in groups of four per call, and any remainder takes one narrower call; for example,
  // a count of 7 runs one call with K = 4 and then one with K = 3.
  while (count >= 4) {
    fm_lanes<4, 4>(voices, n);
    voices += 4;
    count -= 4;
  }
  if (count == 3) fm_lanes<4, 3>(voices, n);
  if (count == 2) fm_lanes<4, 2>(voices, n);
  if (count == 1) fm_lanes<4, 1>(voices, n);
}

constexpr Kernels kSse2{"sse2",          sin_kernel<4>,   tanh_kernel<4>,
                        log10_kernel<4>, exp10_kernel<4>, fm_sse2};

const Kernels& choose() noexcept {
  const Kernels* avx2 = avx2_kernels();
  return avx2 ? *avx2 : kSse2;
}

}  // namespace

const Kernels& sse2_kernels() noexcept {
  return kSse2;
}

const Kernels* avx2_kernels() noexcept {
#if defined(__x86_64__) || defined(__i386__)
  // The processor is queried once, on the first call; later calls reuse the answer.
  static const bool supported = __builtin_cpu_supports("avx2");
  return supported ? avx2_kernel_table() : nullptr;
#else
  return nullptr;
#endif
}

const Kernels& kernels() noexcept {
  // The choice is made once, on first use, and the same table is returned after that.
  static const Kernels& chosen = choose();
  return chosen;
}

void sin_block(const float* x, float* y, std::size_t n) noexcept {
  kernels().sin(x, y, n);
}
void tanh_block(const float* x, float* y, std::size_t n) noexcept {
  kernels().tanh(x, y, n);
}
void log10_block(const float* x, float* y, std::size_t n) noexcept {
  kernels().log10(x, y, n);
}
void exp10_block(const float* x, float* y, std::size_t n) noexcept {
  kernels().exp10(x, y, n);
}

float sin(float x) noexcept {
  // One value goes through the block path, which pads the tail to a full vector, so it rounds
  // exactly as the block functions do.
  sin_block(&x, &x, 1);
  return x;
}

}  // namespace tonalith::vmath
