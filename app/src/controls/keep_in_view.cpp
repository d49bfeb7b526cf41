#include "keep_in_view.h"

#include <algorithm>
#include <cmath>

namespace keepInView {

double position(const Axis& view, double start, double length, double margin) {
  // Rounding of positions elsewhere must not move a view by a fraction.
  constexpr double tolerance = 0.01;
  const double first = start - margin;
  const double last = start + length + margin;
  double wanted = view.position;
  if (last - first > view.length || first < view.position - tolerance)
    wanted = std::floor(first + tolerance);
  else if (last > view.position + view.length + tolerance)
    wanted = std::ceil(last - view.length - tolerance);
  else
    return view.position;
  const double highest = std::max(view.minPosition, view.maxPosition);
  return std::clamp(wanted, view.minPosition, highest);
}

}  // namespace keepInView
