#pragma once

#include "app/src/visuals/visual_scheme.h"

// A slowly turning fan of 24 rays whose lengths follow the waveform.
class LightRaysScheme : public VisualScheme {
 public:
  QString id() const override { return QStringLiteral("rays"); }
  QString name() const override { return QStringLiteral("流光辐条"); }
  void paint(VisualCanvas& canvas, QSizeF size, const VisualData& data) override;
};
