// Flushes subnormal floats to zero for the lifetime of a scope, so that
// decaying tails in feedback loops cannot slow the audio thread down.
#pragma once

#if defined(__x86_64__) || defined(_M_X64) || defined(__SSE2__)
#include <xmmintrin.h>
#define TONALITH_HAS_MXCSR 1
#endif

namespace tonalith {

// Sets the processor's flush-to-zero modes on construction, restores them on destruction.
class ScopedFlushDenormals {
 public:
#ifdef TONALITH_HAS_MXCSR
  // FTZ (bit 15) flushes subnormal results, DAZ (bit 6) subnormal inputs.
  static constexpr unsigned kFlushBits = 0x8040u;

  ScopedFlushDenormals() noexcept : saved_(_mm_getcsr()) {
    _mm_setcsr(saved_ | kFlushBits);
  }
  // Only the two mode bits go back, so exception flags raised inside stay.
  ~ScopedFlushDenormals() {
    _mm_setcsr((_mm_getcsr() & ~kFlushBits) | (saved_ & kFlushBits));
  }

 private:
  unsigned saved_;
#else
  ScopedFlushDenormals() noexcept = default;
#endif

 public:
  ScopedFlushDenormals(const ScopedFlushDenormals&) = delete;
  ScopedFlushDenormals& operator=(const ScopedFlushDenormals&) = delete;
};

}  // namespace tonalith
