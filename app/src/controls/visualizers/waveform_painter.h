#pragma once

#include <QColor>
#include <QList>
#include <QPainter>
#include <QSizeF>

#include <memory>

// One picture of the waveform strip: a faint centre line and, when there are
// samples, the wave through them.
struct WaveformPainter {
  // Each poll makes a new array; its identity decides whether to repaint.
  std::shared_ptr<const QList<float>> samples;
  bool playing = false;
  QColor color;

  // A different sample array or playing flag repaints; a colour alone does not.
  bool shouldRepaint(const WaveformPainter& old) const {
    return samples != old.samples || playing != old.playing;
  }
  void paint(QPainter& painter, QSizeF size) const;
};
