#pragma once

#include "app/src/visuals/seeded_random.h"
#include "app/src/visuals/visual_scheme.h"

#include <vector>

// Forty-six falling streaks whose trails lean up and to the right.
class StarfallScheme : public VisualScheme {
 public:
  // One falling streak; x and y change while painting, the rest is fixed when it is made.
  struct Streak {
    double x = 0.0;       // head, fraction of the width
    double y = 0.0;       // head, fraction of the height, 0 at the top edge
    double length = 0.0;  // trail, fraction of the height, 0.04 to 0.14
    double speed = 0.0;   // heights per second before scaling, 0.15 to 0.5
    double phase = 0.0;   // 0 to 2π
    double hue = 0.0;     // 0 to 1
  };

  static constexpr int streakCount = 46;
  static constexpr std::uint64_t seed = 13;

  QString id() const override { return QStringLiteral("starfall"); }
  QString name() const override { return QStringLiteral("星雨流光"); }
  void paint(VisualCanvas& canvas, QSizeF size, const VisualData& data) override;
  void reset() override;

  const std::vector<Streak>& streaks() const { return _streaks; }
  double lastTime() const { return _lastTime; }

 private:
  void _ensure();

  SeededRandom _rng{seed};
  std::vector<Streak> _streaks;
  double _lastTime = 0.0;
};
