/*
 * Paints three ribbons, each a 49-point polyline across the full width at baselines 0.3h, 0.5h and
 * 0.7h. Each ribbon is displaced by the sampled waveform plus a slow sine. Their amplitude, peak
 * opacity, stroke width and soft edge all grow with the smoothed level, and a horizontal gradient
 * fades each one to transparent at both ends.
 */
#include "app/src/visuals/aurora_ribbons_scheme.h"

#include "app/src/visuals/palette.h"
#include "app/src/visuals/scheme_rules.h"

#include <QLinearGradient>
#include <QPolygonF>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

using namespace visuals;

void AuroraRibbonsScheme::paint(VisualCanvas& canvas, QSizeF size, const VisualData& data) {
  const double w = size.width();
  const double h = size.height();
  // An empty or negative size draws nothing.
  if (w <= 0.0 || h <= 0.0) return;
  const double level = _smoothLevel(data);
  const double s = std::min(w, h);
  const double t = data.time;
  constexpr std::array<QRgb, 3> colours = {palette::cyan, palette::violet, palette::teal};
  constexpr int points = 49;

  for (int i = 0; i < 3; ++i) {
    const double baseline = (0.3 + 0.2 * i) * h;
    // At level 0, ribbon 0 swings 0.018h; at level 1, ribbon 2 swings 0.068 × 1.3 = 0.0884h.
    const double amplitude = (0.018 + 0.05 * level) * h * (1.0 + 0.15 * i);
    // Each ribbon drifts at its own speed and starts 2.1 radians from the previous one, so the
    // three do not move in step.
    const double phase = (0.25 + 0.12 * i) * t + 2.1 * i;

    QPolygonF path(points);
    for (int j = 0; j < points; ++j) {
      // u runs from 0 to 1 inclusive, so the end points sit exactly on the left and right edges.
      const double u = static_cast<double>(j) / (points - 1);
      const QPointF point(u * w,
                          baseline + amplitude * _sampleWave(data, u, phase) +
                              0.6 * amplitude * std::sin(2.0 * std::numbers::pi * 1.3 * u + phase));
      path[j] = point;
    }

    // Over the rectangle (0, baseline − 2A, w, 4A), from the middle of its
    // left edge to the middle of its right edge.
    const QRgb colour = colours[static_cast<size_t>(i)];
    QLinearGradient gradient(QPointF(0.0, baseline), QPointF(w, baseline));
    gradient.setColorAt(0.0, QColor::fromRgba(atOpacity(colour, 0.0)));
    gradient.setColorAt(
        0.5, QColor::fromRgba(atOpacity(colour, clamp(0.156 + 0.3432 * level, 0.0, 0.546))));
    gradient.setColorAt(1.0, QColor::fromRgba(atOpacity(colour, 0.0)));

    VisualPaint paint;
    paint.brush = QBrush(gradient);
    paint.style = VisualPaint::Style::stroke;
    // The width follows the shorter side, so ribbons keep their weight as the view is resized.
    paint.strokeWidth = s * (0.009 + 0.014 * level);
    paint.cap = Qt::RoundCap;
    paint.softEdge = 3.0 + 5.0 * level;
    canvas.drawPolyline(path, false, paint);
  }
}
