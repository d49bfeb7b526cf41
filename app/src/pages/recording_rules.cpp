/*
 * Rounds and clamps recording lengths in seconds.
 */
#include "app/src/pages/recording_rules.h"

#include <algorithm>
#include <cmath>

namespace recording {

double snapSheetSeconds(double value) {
  return sheetStepSeconds * std::round(value / sheetStepSeconds);
}

double clampSeconds(double seconds) {
  // std::clamp would pass NaN straight through, since every comparison with it is false.
  if (std::isnan(seconds)) return minSeconds;
  return std::clamp(seconds, minSeconds, maxSeconds);
}

qint64 nearestSeconds(double seconds) {
  return std::isfinite(seconds) ? static_cast<qint64>(std::round(seconds)) : 0;
}

// For 9.6 this gives 9 where nearestSeconds gives 10; infinities give 0 in both.
qint64 wholeSeconds(double seconds) {
  return std::isfinite(seconds) ? static_cast<qint64>(std::trunc(seconds)) : 0;
}

}  // namespace recording
