#pragma once

#include "app/src/visuals/visual_data.h"

#include <QRgb>

// Rules that all six schemes share: the waveform lookup, the silenced level,
// opacities and colour blends.
namespace visuals {

// Waveform value at the relative position x (0 oldest, 1 newest), or a
// stand-by sine when the waveform is empty.
double _sampleWave(const VisualData& data, double x, double phase);

// The level while playing, 0 while paused.
double _smoothLevel(const VisualData& data);

// The 8-bit alpha nearest to 255·opacity, halves away from zero, within [0, 255].
int opacityAlpha(double opacity);

// `color` with its alpha replaced by opacityAlpha(opacity).
QRgb atOpacity(QRgb color, double opacity);

// Channel-wise k1·(1 − f) + k2·f, each channel rounded to the nearest 8-bit value.
QRgb blend(QRgb k1, QRgb k2, double f);

// v limited to [low, high].
double clamp(double v, double low, double high);

// Integer nearest to v, halves away from zero.
long long roundHalfAway(double v);

}  // namespace visuals
