#pragma once

#include <QString>

// One row of the tuning panel: a global parameter of the engine, the range
// its slider covers and how its value is shown.
struct GlobalParamDef {
  QString key;  // the name the sound service and the engine know
  double min;   // value at the slider's left end
  double max;   // value at the slider's right end
  bool logScale;
  QString (*formatter)(double value);

  // Slider position in [0, 1] of a value; values beyond the range give the nearer end.
  double toSlider(double value) const;
  // Value in [min, max] of a slider position; positions are limited to [0, 1] first.
  double fromSlider(double position) const;
};
