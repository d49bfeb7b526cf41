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

// The position at which [start, start + length] with `margin` on both sides
// lies in the view, the view moving as little as it can: unchanged while it
// already does, its start edge at the margin's start when the item lies
// before it, its end edge at the margin's end when the item lies after it.
// An item longer than the view shows from its start. A new position is a
// whole pixel, and it never leaves the view's range.
double position(const Axis& view, double start, double length, double margin);

}  // namespace keepInView
