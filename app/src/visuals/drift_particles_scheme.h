#pragma once

#include "app/src/visuals/seeded_random.h"
#include "app/src/visuals/visual_scheme.h"

#include <vector>

// Seventy soft discs that rise, sway with the waveform and flare up when the
// level jumps above its slow follower.
class DriftParticlesScheme : public VisualScheme {
 public:
  // x and y change while painting; the rest is fixed when the particle is made.
  struct Particle {
    double x = 0.0;      // fraction of the width
    double y = 0.0;      // fraction of the height, 0 at the top edge
    double size = 0.0;   // radius factor, 0.4 to 1.6
    double speed = 0.0;  // heights per second before scaling, 0.008 to 0.033
    double phase = 0.0;  // 0 to 2π
    double hue = 0.0;    // between the two base colours, 0 to 1
  };

  static constexpr int particleCount = 70;
  static constexpr std::uint64_t seed = 7;

  QString id() const override { return QStringLiteral("particles"); }
  QString name() const override { return QStringLiteral("漂移粒子"); }
  void paint(VisualCanvas& canvas, QSizeF size, const VisualData& data) override;
  void reset() override;

  const std::vector<Particle>& particles() const { return _particles; }
  double lastTime() const { return _lastTime; }
  double smoothedLevel() const { return _smoothedLevel; }

 private:
  void _ensureParticles();

  SeededRandom _rng{seed};
  std::vector<Particle> _particles;
  double _lastTime = 0.0;
  double _smoothedLevel = 0.0;
};
