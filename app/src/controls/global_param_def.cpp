#include "global_param_def.h"

#include <algorithm>
#include <cmath>

double GlobalParamDef::toSlider(double value) const {
  const double t =
      logScale ? std::log(value / min) / std::log(max / min) : (value - min) / (max - min);
  // A logarithmic row given 0 or less has no position: it sits at the left end.
  if (std::isnan(t)) return 0.0;
  return std::clamp(t, 0.0, 1.0);
}

double GlobalParamDef::fromSlider(double position) const {
  const double t = std::isnan(position) ? 0.0 : std::clamp(position, 0.0, 1.0);
  return logScale ? min * std::pow(max / min, t) : min + t * (max - min);
}
