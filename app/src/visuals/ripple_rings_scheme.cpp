/*
 * Draws the ripple scheme: five soft-edged stroked circles about a point above the middle. Each
 * grows from 0.05·s and fades as its age in the cycle rises. The level raises radius, width and
 * opacity, and the waveform adds a slight wobble.
 */
#include "app/src/visuals/ripple_rings_scheme.h"

#include "app/src/visuals/palette.h"
#include "app/src/visuals/scheme_rules.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace visuals;

void RippleRingsScheme::paint(VisualCanvas& canvas, QSizeF size, const VisualData& data) {
  const double w = size.width();
  const double h = size.height();
  if (w <= 0.0 || h <= 0.0) return;
  const double level = _smoothLevel(data);
  const double s = std::min(w, h);
  const QPointF centre(w / 2.0, 0.45 * h);

  for (int i = 0; i < 5; ++i) {
    const double f = i / 5.0;
    // Each ring repeats every 1/0.22 ≈ 4.5 s, and offsets of a fifth keep the five evenly apart.
    // Example: at time 1, ring 2 has cycle 0.62, age 0.62, and a base radius of 0.05 + 0.223 =
    // 0.273·s before level scaling.
    const double cycle = 0.22 * data.time + f;
    const double age = cycle - std::floor(cycle);
    const double radius =
        (0.05 + 0.36 * age) * s * (0.6 + 0.6 * level) *
        (1.0 + 0.03 * (0.3 + level) * _sampleWave(data, f, 2.0 * std::numbers::pi * age));
    if (radius <= 0.0) continue;
    VisualPaint paint;
    paint.brush = QBrush(
        QColor::fromRgba(atOpacity(blend(palette::cyan, palette::violet, f),
                                   clamp((1.0 - age) * (0.078 + 0.3432 * level), 0.0, 0.624))));
    paint.style = VisualPaint::Style::stroke;
    paint.strokeWidth = 2.0 + 2.5 * level;
    paint.softEdge = 1.0 + 2.0 * level;
    canvas.drawCircle(centre, radius, paint);
  }
}
