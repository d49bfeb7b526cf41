#pragma once

#include <QRgb>

// The colours of the six schemes (all opaque).
namespace palette {
inline constexpr QRgb cyan = 0xFF4DD0E1;
inline constexpr QRgb violet = 0xFF7C4DFF;
inline constexpr QRgb teal = 0xFF26A69A;
inline constexpr QRgb lavender = 0xFFB388FF;
inline constexpr QRgb paleCyan = 0xFF80DEEA;
inline constexpr QRgb pink = 0xFFFF80AB;
inline constexpr QRgb black = 0xFF000000;
}  // namespace palette
