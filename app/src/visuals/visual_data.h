#pragma once

#include <QList>

// The input of one frame of a visual scheme. The waveform is shared with the
// visualizer that polled it (QList is implicitly shared), never copied.
struct VisualData {
  // Latest output waveform, oldest sample first; empty when the engine is not ready.
  QList<float> waveform;
  // Smoothed output level in [0, 1].
  double level = 0.0;
  // Seconds since the visualizer was created.
  double time = 0.0;
  bool playing = false;
};
