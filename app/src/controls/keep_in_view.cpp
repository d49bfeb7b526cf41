/*
 * Computes a view's new position along one axis. The two-span form places the whole item first
 * and, only when the item is longer than the view, places the control from there.
 */
#include "keep_in_view.h"

#include <algorithm>
#include <cmath>

namespace keepInView {

double position(const Axis& view, Span span) {
  // Rounding of positions elsewhere must not move a view by a fraction.
  constexpr double tolerance = 0.01;
  const double first = span.start;
  const double last = span.start + span.length;
  double wanted = view.position;
  // For example, with a view at 100 and a span starting at 99.995, 99.995 is not below 99.99, so
  // the view stays put.
  if (span.length > view.length || first < view.position - tolerance)
    wanted = std::floor(first + tolerance);
  else if (last > view.position + view.length + tolerance)
    wanted = std::ceil(last - view.length - tolerance);
  else
    return view.position;
  // When content is shorter than the view, maxPosition falls below minPosition; this keeps clamp's
  // range valid and yields minPosition.
  const double highest = std::max(view.minPosition, view.maxPosition);
  return std::clamp(wanted, view.minPosition, highest);
}

double position(const Axis& view, Span item, Span control) {
  Axis moved = view;
  moved.position = position(view, item);
  if (item.length <= view.length) return moved.position;
  return position(moved, control);
}

}  // namespace keepInView
