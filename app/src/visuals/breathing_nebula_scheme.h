#pragma once

#include "app/src/visuals/visual_scheme.h"

// A glowing core with a halo that breathes slowly, ringed by an outline that
// follows the waveform.
class BreathingNebulaScheme : public VisualScheme {
 public:
  QString id() const override { return QStringLiteral("nebula"); }
  QString name() const override { return QStringLiteral("呼吸星云"); }
  void paint(VisualCanvas& canvas, QSizeF size, const VisualData& data) override;
};
