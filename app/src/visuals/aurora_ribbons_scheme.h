#pragma once

#include "app/src/visuals/visual_scheme.h"

// Three horizontal ribbons that follow the waveform and fade out towards the
// left and right edges.
class AuroraRibbonsScheme : public VisualScheme {
 public:
  QString id() const override { return QStringLiteral("aurora"); }
  QString name() const override { return QStringLiteral("极光丝带"); }
  void paint(VisualCanvas& canvas, QSizeF size, const VisualData& data) override;
};
