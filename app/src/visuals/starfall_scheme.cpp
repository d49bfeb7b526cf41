/*
 * Animates a fixed set of streaks falling down the canvas, each drawn as a stroked line whose
 * gradient fades from transparent at the trail end to an opacity set by the level at the head.
 * Streaks are created on the first paint and move by the time elapsed since the previous paint.
 */
#include "app/src/visuals/starfall_scheme.h"

#include "app/src/visuals/palette.h"
#include "app/src/visuals/scheme_rules.h"

#include <QLinearGradient>

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace visuals;

// Builds streaks only when the list is empty; reset() clears the list but leaves the generator
// alone, so the next set continues its sequence.
void StarfallScheme::_ensure() {
  if (!_streaks.empty()) return;
  _streaks.reserve(streakCount);
  for (int i = 0; i < streakCount; ++i) {
    Streak p;
    p.x = _rng.nextDouble();
    p.y = _rng.nextDouble();
    p.length = 0.04 + 0.1 * _rng.nextDouble();
    p.speed = 0.15 + 0.35 * _rng.nextDouble();
    p.phase = 2.0 * std::numbers::pi * _rng.nextDouble();
    p.hue = _rng.nextDouble();
    _streaks.push_back(p);
  }
}

void StarfallScheme::reset() {
  _streaks.clear();
  _lastTime = 0.0;
}

void StarfallScheme::paint(VisualCanvas& canvas, QSizeF size, const VisualData& data) {
  const double w = size.width();
  const double h = size.height();
  if (w <= 0.0 || h <= 0.0) return;
  _ensure();
  const double level = _smoothLevel(data);
  const double t = data.time;

  // Clamped so a resume or stall moves streaks at most 0.1 s and time running backwards freezes
  // them; speed 0.3, dt 0.1, level 0.5 moves a head 0.3·0.1·1.5 = 0.045 heights.
  const double dt = clamp(t - _lastTime, 0.0, 0.1);
  _lastTime = t;

  for (Streak& p : _streaks) {
    p.y += p.speed * dt * (0.4 + 2.2 * level);
    if (p.y - p.length > 1.05) {
      // The whole trail has left the bottom edge.
      p.y = -0.05;
      p.x = _rng.nextDouble();
    }
    const double aw = std::abs(_sampleWave(data, p.x, p.phase));
    // At level 0 alpha ranges from 0.0384 to 0.096; at level 1 its top, 0.696, is clamped to 0.66.
    const double alpha =
        clamp((0.4 + 0.6 * (0.5 + 0.5 * std::sin(3.0 * p.phase + 2.1 * t))) * (0.096 + 0.6 * level),
              0.0, 0.66);
    const double trail = p.length * h * (0.6 + 0.8 * level + 0.3 * aw);
    const QPointF head(p.x * w, p.y * h);
    const QPointF tail(head.x() + 0.12 * trail, head.y() - trail);

    // Over the rectangle spanned by tail and head, from the middle of its top
    // edge (the tail) to the middle of its bottom edge (the head).
    const QRgb colour = blend(palette::paleCyan, palette::lavender, p.hue);
    const double middle = (head.x() + tail.x()) / 2.0;
    QLinearGradient gradient(QPointF(middle, tail.y()), QPointF(middle, head.y()));
    gradient.setColorAt(0.0, QColor::fromRgba(atOpacity(colour, 0.0)));
    gradient.setColorAt(1.0, QColor::fromRgba(atOpacity(colour, alpha)));

    VisualPaint paint;
    paint.brush = QBrush(gradient);
    paint.strokeWidth = 1.4 + 1.6 * level;
    paint.cap = Qt::RoundCap;
    canvas.drawLine(tail, head, paint);
  }
}
