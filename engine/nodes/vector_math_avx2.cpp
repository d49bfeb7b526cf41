// The AVX2 build of the vector kernels: this file alone is compiled with
// -mavx2 (and without FMA, so that every lane rounds as the SSE2 build
// does). It is only called after a run-time check of the processor.
#include "engine/nodes/vector_math_table.h"

namespace tonalith::vmath {
namespace {

// Two voices per eight-lane vector, two vectors side by side.
void fm_avx2(FmLanes* const* voices, std::size_t count, std::size_t n) noexcept {
  while (count >= 4) {
    fm_lanes<8, 2>(voices, n);
    voices += 4;
    count -= 4;
  }
  if (count == 3) fm_lanes<4, 3>(voices, n);
  if (count == 2) fm_lanes<8, 1>(voices, n);
  if (count == 1) fm_lanes<4, 1>(voices, n);
}

constexpr Kernels kAvx2{"avx2",          sin_kernel<8>,   tanh_kernel<8>,
                        log10_kernel<8>, exp10_kernel<8>, fm_avx2};

}  // namespace

const Kernels* avx2_kernel_table() noexcept {
  return &kAvx2;
}

}  // namespace tonalith::vmath
