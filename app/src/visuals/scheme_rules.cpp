/*
 * Implements the shared helpers. Every rounding of an alpha or a blended channel goes through
 * roundHalfAway, so all of them round alike.
 */
#include "app/src/visuals/scheme_rules.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace visuals {

double _sampleWave(const VisualData& data, double x, double phase) {
  const qsizetype n = data.waveform.size();
  // With no samples, callers get a sine of amplitude 0.3 across x, shifted by phase.
  if (n == 0) return 0.3 * std::sin(2.0 * std::numbers::pi * x + phase);
  // Picks the nearest sample. With 5 samples, x 0.6 gives 2.4, which is index 2. An x outside [0,
  // 1] clamps to the first or last sample.
  const long long i =
      std::clamp<long long>(roundHalfAway(x * static_cast<double>(n - 1)), 0, n - 1);
  return clamp(data.waveform[static_cast<qsizetype>(i)], -1.0, 1.0);
}

double _smoothLevel(const VisualData& data) {
  return data.playing ? data.level : 0.0;
}

int opacityAlpha(double opacity) {
  return static_cast<int>(std::clamp<long long>(roundHalfAway(255.0 * opacity), 0, 255));
}

QRgb atOpacity(QRgb color, double opacity) {
  return qRgba(qRed(color), qGreen(color), qBlue(color), opacityAlpha(opacity));
}

// f itself is not limited, but each mixed channel is rounded and clamped to [0, 255].
QRgb blend(QRgb k1, QRgb k2, double f) {
  const auto mix = [f](int a, int b) {
    const double v = a * (1.0 - f) + b * f;
    return static_cast<int>(std::clamp<long long>(roundHalfAway(v), 0, 255));
  };
  return qRgba(mix(qRed(k1), qRed(k2)), mix(qGreen(k1), qGreen(k2)), mix(qBlue(k1), qBlue(k2)),
               mix(qAlpha(k1), qAlpha(k2)));
}

double clamp(double v, double low, double high) {
  return std::min(std::max(v, low), high);
}

long long roundHalfAway(double v) {
  // std::llround takes halves away from zero, so 2.5 becomes 3 and −2.5 becomes −3.
  return std::llround(v);
}

}  // namespace visuals
