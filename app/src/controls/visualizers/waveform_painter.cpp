/*
 * Draws the strip. The faint white centre line is always drawn. When samples exist, a polyline
 * through them is spread evenly across the width, in full colour while playing and at 30% opacity
 * when paused.
 */
#include "app/src/controls/visualizers/waveform_painter.h"

#include "app/src/visuals/scheme_rules.h"

#include <QPainterPath>
#include <QPen>

void WaveformPainter::paint(QPainter& painter, QSizeF size) const {
  const double w = size.width();
  const double h = size.height();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(
      QPen(QColor::fromRgba(visuals::atOpacity(0xFFFFFFFF, 0.1)), 1.0, Qt::SolidLine, Qt::FlatCap));
  painter.drawLine(QLineF(0.0, h / 2.0, w, h / 2.0));
  if (samples == nullptr || samples->isEmpty()) return;

  // Samples are used as they come: 1 reaches a tenth of the height below the top.
  const qsizetype n = samples->size();
  QPainterPath path;
  for (qsizetype i = 0; i < n; ++i) {
    // With n samples the first sits at x=0 and the last at x=w. A single sample stays at x=0,
    // which avoids dividing by n-1 = 0.
    const double x = n > 1 ? (w / static_cast<double>(n - 1)) * static_cast<double>(i) : 0.0;
    const QPointF point(x, h / 2.0 - (*samples)[i] * (h / 2.0) * 0.8);
    if (i == 0) {
      path.moveTo(point);
    } else {
      path.lineTo(point);
    }
  }
  const QColor lineColor =
      playing ? color : QColor::fromRgba(visuals::atOpacity(color.rgba(), 0.3));
  painter.strokePath(path, QPen(lineColor, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}
