#pragma once

#include "tonalith/globals.h"

#include <QString>

// One row of the tuning panel: a global control of the engine (its id and
// name from the engine's table), the range its slider covers, how its value
// is shown and the text key of its label.
struct GlobalParamDef {
  tonalith::GlobalId id;
  QString key;  // the name the sound service and the engine know
  double min;   // value at the slider's left end
  double max;   // value at the slider's right end
  bool logScale;
  QString (*formatter)(double value);
  QString labelKey;  // the label's text key, such as "paramPitch"

  // Slider position in [0, 1] of a value; values beyond the range give the nearer end.
  double toSlider(double value) const;
  // Value in [min, max] of a slider position; positions are limited to [0, 1] first.
  double fromSlider(double position) const;
};
