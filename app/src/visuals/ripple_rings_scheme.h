#pragma once

#include "app/src/visuals/visual_scheme.h"

// Five rings that grow from the centre and fade, a fifth of a cycle apart.
class RippleRingsScheme : public VisualScheme {
 public:
  QString id() const override { return QStringLiteral("ripples"); }
  QString name() const override { return QStringLiteral("涟漪回声"); }
  void paint(VisualCanvas& canvas, QSizeF size, const VisualData& data) override;
};
