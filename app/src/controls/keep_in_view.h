#pragma once

// How far a scrolling view moves so that a focused item shows whole: along
// one axis, in the view's content coordinates (a Flickable's contentX or
// contentY).
namespace keepInView {

struct Axis {
  // The content coordinate at the view's start edge.
  double position = 0;
  // The view's length.
  double length = 0;
  // The least and the largest position the view may take (its content's
  // start and end, margins included, the end less the view's length).
  double minPosition = 0;
  double maxPosition = 0;
};

// A stretch of content along the axis.
struct Span {
  double start = 0;
  double length = 0;
};

// The position at which `span` lies in the view, the view moving as little
// as it can: unchanged while it already does, its start edge at the span's
// start when the span lies before it, its end edge at the span's end when
// the span lies after it. A span longer than the view shows from its start.
// A new position is a whole pixel, and it never leaves the view's range.
double position(const Axis& view, Span span);

// For an item (a row of a list, say) and the focused control in it, ring
// included: the position at which the item shows whole; when the item is
// longer than the view, the one nearest its start at which the control
// shows whole.
double position(const Axis& view, Span item, Span control);

}  // namespace keepInView
