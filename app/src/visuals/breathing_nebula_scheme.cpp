/*
 * Paints a breathing nebula around a centre slightly above the middle. A violet-to-cyan halo of
 * radius 2.4r lies under a lavender core of radius r, and a closed 97-point outline at 1.35r
 * wobbles with the waveform. The radius r breathes with a sine of time and grows with the smoothed
 * level, as do the halo, core and outline opacities; every gradient ends fully transparent, so the
 * edges fade out.
 */
#include "app/src/visuals/breathing_nebula_scheme.h"

#include "app/src/visuals/palette.h"
#include "app/src/visuals/scheme_rules.h"

#include <QPolygonF>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace visuals;

void BreathingNebulaScheme::paint(VisualCanvas& canvas, QSizeF size, const VisualData& data) {
  const double w = size.width();
  const double h = size.height();
  if (w <= 0.0 || h <= 0.0) return;
  const double level = _smoothLevel(data);
  const double s = std::min(w, h);
  const double t = data.time;

  const QPointF centre(w / 2.0, 0.42 * h);
  // breath swings between 0 and 1 with a period of 2π / 0.6, about 10.5 seconds.
  const double breath = 0.5 + 0.5 * std::sin(0.6 * t);
  // On a 400-wide square view, r is 56 at breath 0 and level 0, and 400 × 0.29 = 116 at breath 1
  // and level 1.
  const double r = s * (0.14 + 0.05 * breath + 0.1 * level);

  QRadialGradient halo(centre, 2.4 * r);
  halo.setColorAt(0.0, QColor::fromRgba(atOpacity(palette::violet, 0.192 + 0.24 * level)));
  halo.setColorAt(0.55, QColor::fromRgba(atOpacity(palette::cyan, 0.06)));
  halo.setColorAt(1.0, QColor::fromRgba(atOpacity(palette::black, 0.0)));
  VisualPaint haloPaint;
  haloPaint.brush = QBrush(halo);
  canvas.drawCircle(centre, 2.4 * r, haloPaint);

  QRadialGradient core(centre, r);
  core.setColorAt(0.0, QColor::fromRgba(atOpacity(palette::lavender, 0.36 + 0.3 * level)));
  core.setColorAt(0.5, QColor::fromRgba(atOpacity(palette::cyan, 0.096)));
  core.setColorAt(1.0, QColor::fromRgba(atOpacity(palette::black, 0.0)));
  VisualPaint corePaint;
  corePaint.brush = QBrush(core);
  // The core is drawn after the halo so it lies on top of it.
  canvas.drawCircle(centre, r, corePaint);

  constexpr int points = 97;
  QPolygonF outline(points);
  // u reaches 1, so the last point repeats the first angle, and the closed polyline meets itself
  // without a gap.
  for (int k = 0; k < points; ++k) {
    const double u = static_cast<double>(k) / (points - 1);
    // The outline starts at the top (−π/2) and turns 0.15 radians per second.
    const double angle = 2.0 * std::numbers::pi * u - std::numbers::pi / 2.0 + 0.15 * t;
    // The waveform's pull on the radius is scaled by 0.04 at level 0 and by 0.14 at level 1,
    // sampled with no phase offset.
    const double rho = 1.35 * r * (1.0 + (0.04 + 0.1 * level) * _sampleWave(data, u, 0.0));
    const QPointF point(centre.x() + rho * std::cos(angle), centre.y() + rho * std::sin(angle));
    outline[k] = point;
  }
  VisualPaint outlinePaint;
  outlinePaint.brush =
      QBrush(QColor::fromRgba(atOpacity(palette::paleCyan, 0.168 + 0.288 * level)));
  outlinePaint.style = VisualPaint::Style::stroke;
  outlinePaint.strokeWidth = 1.4;
  outlinePaint.cap = Qt::FlatCap;
  outlinePaint.softEdge = 3.0;
  canvas.drawPolyline(outline, true, outlinePaint);
}
