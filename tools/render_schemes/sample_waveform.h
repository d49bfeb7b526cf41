#pragma once

#include <QList>

#include <cmath>
#include <numbers>

// A fixed waveform of 256 points for pictures and benchmarks of the schemes:
// a low tone with an overtone under a soft swell, the kind of shape the
// engine's tap shows for a plain voice.
inline QList<float> sampleWaveform() {
  QList<float> samples(256);
  for (int i = 0; i < 256; ++i) {
    const double u = i / 255.0;
    const double swell = 0.55 + 0.45 * std::sin(std::numbers::pi * u);
    const double v = 0.62 * std::sin(2.0 * std::numbers::pi * 3.0 * u) +
                     0.24 * std::sin(2.0 * std::numbers::pi * 11.0 * u + 1.0);
    samples[i] = static_cast<float>(swell * v);
  }
  return samples;
}
