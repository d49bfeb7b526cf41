/*
 * Draws the rays scheme: a fan of 24 round-capped soft lines from a fixed inner circle about a
 * point just above the middle, turning with time, each ray's length and opacity set by the level
 * and its own waveform sample.
 */
#include "app/src/visuals/light_rays_scheme.h"

#include "app/src/visuals/palette.h"
#include "app/src/visuals/scheme_rules.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace visuals;

void LightRaysScheme::paint(VisualCanvas& canvas, QSizeF size, const VisualData& data) {
  const double w = size.width();
  const double h = size.height();
  if (w <= 0.0 || h <= 0.0) return;
  const double level = _smoothLevel(data);
  const double s = std::min(w, h);
  const QPointF centre(w / 2.0, 0.45 * h);
  const double inner = 0.1 * s;

  for (int i = 0; i < 24; ++i) {
    const double f = i / 24.0;
    // Ray i sits at i/24 of a turn plus 0.12 rad per second, a full turn in about 52 s. f also
    // picks the ray's sample and its place between cyan and violet.
    const double angle = 2.0 * std::numbers::pi * f + 0.12 * data.time;
    const double aw = std::abs(_sampleWave(data, f, 0.0));
    // At level 0 with a flat waveform the outer end is 0.16·s, still beyond the inner 0.1·s.
    const double outer = (0.16 + 0.2 * level + 0.12 * aw * (level + 0.3)) * s;
    const QPointF direction(std::cos(angle), std::sin(angle));
    VisualPaint paint;
    paint.brush = QBrush(
        QColor::fromRgba(atOpacity(blend(palette::cyan, palette::violet, f),
                                   clamp((0.5 + 0.5 * aw) * (0.06 + 0.3 * level), 0.0, 0.48))));
    paint.strokeWidth = 1.2 + 1.4 * level;
    paint.cap = Qt::RoundCap;
    paint.softEdge = 2.0 + 3.0 * level;
    canvas.drawLine(centre + inner * direction, centre + outer * direction, paint);
  }
}
