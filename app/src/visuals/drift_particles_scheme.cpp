/*
 * Animates the particle scheme. The particle set is made lazily from the seeded generator on the
 * first paint. Each later paint moves every particle by the time since the previous paint and
 * draws it as a soft-edged circle. The level from _smoothLevel drives speed, size, colour and
 * opacity, while a slow follower of it, kept between paints, turns sudden rises into a burst.
 * reset() empties the set and clears the timing and follower, but not the generator, so the next
 * paint rebuilds the particles from the continuing sequence.
 */
#include "app/src/visuals/drift_particles_scheme.h"

#include "app/src/visuals/palette.h"
#include "app/src/visuals/scheme_rules.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace visuals;

void DriftParticlesScheme::_ensureParticles() {
  // A non-empty set means the particles already exist, so positions carry over from frame to frame
  // until reset().
  if (!_particles.empty()) return;
  _particles.reserve(particleCount);
  for (int i = 0; i < particleCount; ++i) {
    Particle p;
    // Each particle takes six draws in this fixed order. Changing the order or the count changes
    // every later particle for the same seed.
    p.x = _rng.nextDouble();
    p.y = _rng.nextDouble();
    p.size = 0.4 + 1.2 * _rng.nextDouble();
    p.speed = 0.008 + 0.025 * _rng.nextDouble();
    p.phase = 2.0 * std::numbers::pi * _rng.nextDouble();
    p.hue = _rng.nextDouble();
    _particles.push_back(p);
  }
}

void DriftParticlesScheme::reset() {
  _particles.clear();
  _lastTime = 0.0;
  _smoothedLevel = 0.0;
}

void DriftParticlesScheme::paint(VisualCanvas& canvas, QSizeF size, const VisualData& data) {
  const double w = size.width();
  const double h = size.height();
  if (w <= 0.0 || h <= 0.0) return;
  _ensureParticles();
  const double level = _smoothLevel(data);
  const double s = std::min(w, h);
  const double t = data.time;

  // The step is limited to [0, 0.1] s, so a pause, a jump back in time or a first paint after a
  // long time moves particles at most one tenth of a second. For example, time 12.0 after 0.0
  // gives a dt of 0.1.
  const double dt = clamp(t - _lastTime, 0.0, 0.1);
  _lastTime = t;
  // The follower closes 1.2·dt of the gap. At dt 0.1 a jump in level from 0 to 0.5 moves it to
  // 0.06, which leaves a burst of 0.44.
  _smoothedLevel += (level - _smoothedLevel) * clamp(1.2 * dt, 0.0, 1.0);
  // How far the level rises above its slow follower.
  const double burst = clamp(level - _smoothedLevel, 0.0, 1.0);
  // With level 0.5 and burst 0.44, energy is min(0.5 + 0.88, 1) = 1, which also spreads x by 1.35
  // about the middle.
  const double energy = clamp(level + 2.0 * burst, 0.0, 1.0);
  const double spread = 1.0 + 0.35 * energy;

  for (Particle& p : _particles) {
    const double wv = _sampleWave(data, p.x, p.phase);
    const double aw = std::abs(wv);
    // Example: speed 0.02, dt 0.1, level 0.5 and burst 0.44 raise the particle by 0.02·0.1·(0.35 +
    // 1.5 + 2.2) ≈ 0.008 heights.
    p.y -= p.speed * dt * (0.35 + 3.0 * level + 5.0 * burst);
    // Wrapping at −0.05 and 1.05 lets a disc leave and enter out of sight. Only x is drawn again,
    // at one generator draw per wrap.
    if (p.y < -0.05) {
      // Re-enters below the bottom edge at a new horizontal place.
      p.y = 1.05;
      p.x = _rng.nextDouble();
    }
    const double alpha = clamp(
        (0.35 + 0.65 * (0.5 + 0.5 * std::sin(3.0 * p.phase + 1.7 * t))) * (0.156 + 1.248 * energy),
        0.0, 1.0);
    const QRgb colour = atOpacity(
        blend(blend(palette::cyan, palette::lavender, p.hue), palette::pink, 0.5 * energy), alpha);
    const QPointF centre(((p.x - 0.5) * spread + 0.5 + 0.01 * std::sin(0.5 * t + p.phase) +
                          0.025 * wv * (0.3 + level)) *
                             w,
                         p.y * h);
    const double radius = 0.0035 * s * p.size * (0.55 + 1.5 * level + aw * (0.4 + 0.8 * level));
    VisualPaint paint;
    paint.brush = QBrush(QColor::fromRgba(colour));
    paint.softEdge = 0.4 * radius;
    canvas.drawCircle(centre, radius, paint);
  }
}
