#pragma once

// The canvas's inner loops are built twice, for AVX2 and for the baseline
// x86-64, and the processor's copy is chosen once when the program loads.
//
// Besides the wider vectors, the AVX2 copy is VEX-encoded, and that matters
// more: QImage::fill leaves the upper halves of the vector registers in use,
// and until something clears them every legacy SSE instruction, scalar double
// arithmetic included, runs several times slower on AMD EPYC processors of
// this kind. VEX-encoded code does not pay for that. The AVX2 target has no
// FMA, so both copies compute the same values bit for bit.
//
// Only GCC on x86-64 builds the copies; other builds run the plain code.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define VISUALS_VECTOR_CLONES [[gnu::target_clones("avx2", "default")]]
#else
#define VISUALS_VECTOR_CLONES
#endif

// Inlined into each copy, so that it is built for that copy's target.
#if defined(__GNUC__)
#define VISUALS_INLINE [[gnu::always_inline]] inline
#else
#define VISUALS_INLINE inline
#endif
