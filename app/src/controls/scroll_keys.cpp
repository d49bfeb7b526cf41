/*
 * Turns a scrolling key into a view's new contentY, always kept between top and top plus the
 * content height less the view height.
 */
#include "scroll_keys.h"

#include <algorithm>

namespace scrollKeys {

std::optional<double> positionAfter(Key key, double position, double top, double contentHeight,
                                    double viewHeight) {
  const double range = contentHeight - viewHeight;
  // Content within half a pixel of the view's height, or a view with no height, gives no position.
  if (range <= 0.5 || viewHeight <= 0) return std::nullopt;
  // For example, a 300-pixel view pages by 260; any view under 80 pages by lineStep.
  const double page = std::max(lineStep, viewHeight - lineStep);
  double target = position;
  switch (key) {
    case Key::up:
      target -= lineStep;
      break;
    case Key::down:
      target += lineStep;
      break;
    case Key::pageUp:
      target -= page;
      break;
    case Key::pageDown:
      target += page;
      break;
    case Key::home:
      target = top;
      break;
    case Key::end:
      target = top + range;
      break;
  }
  return std::clamp(target, top, top + range);
}

}  // namespace scrollKeys
