#pragma once

// Arithmetic on one premultiplied ARGB32 pixel, shared by the canvas's fills,
// the radial discs and the blend onto the window. Inlined into each caller's
// vector copy (see vector_clones.h).
#include "app/src/visuals/vector_clones.h"

#include <cstdint>

// x·a/255 for the four 8-bit channels of x at once, rounded.
VISUALS_INLINE std::uint32_t byteMul(std::uint32_t x, std::uint32_t a) {
  std::uint32_t t = (x & 0xff00ff) * a;
  t = (t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8;
  t &= 0xff00ff;
  x = ((x >> 8) & 0xff00ff) * a;
  x = x + ((x >> 8) & 0xff00ff) + 0x800080;
  x &= 0xff00ff00;
  return x | t;
}

// src drawn over dst, both premultiplied.
VISUALS_INLINE std::uint32_t sourceOver(std::uint32_t dst, std::uint32_t src) {
  return src + byteMul(dst, 255 - (src >> 24));
}
