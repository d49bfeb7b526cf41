// The kernel table of one instruction set, built from simd_kernels.h.
// Included once by each instruction set's translation unit.
#pragma once

#include "engine/nodes/simd_kernels.h"

namespace tonalith::vmath {
namespace {

template <int W>
void sin_kernel(const float* x, float* y, std::size_t n) noexcept {
  map_block<W>(
      x, y, n, [](F<W> v) __attribute__((always_inline)) { return sin_v<W>(v); });
}
template <int W>
void tanh_kernel(const float* x, float* y, std::size_t n) noexcept {
  map_block<W>(
      x, y, n, [](F<W> v) __attribute__((always_inline)) { return tanh_v<W>(v); });
}
template <int W>
void log10_kernel(const float* x, float* y, std::size_t n) noexcept {
  map_block<W>(
      x, y, n, [](F<W> v) __attribute__((always_inline)) { return log10_v<W>(v); });
}
template <int W>
void exp10_kernel(const float* x, float* y, std::size_t n) noexcept {
  map_block<W>(
      x, y, n, [](F<W> v) __attribute__((always_inline)) { return exp10_v<W>(v); });
}

}  // namespace
}  // namespace tonalith::vmath
