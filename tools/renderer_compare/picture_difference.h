#pragma once

#include <QImage>
#include <QRect>

// How two pictures of the same screen differ, as a person comparing them
// would see it. Two renderers never agree to the last pixel (glyphs and
// antialiased edges are rasterised differently), so two questions are
// asked:
// - the largest area where they differ: the largest patch of pixels that
//   differ clearly, with gaps of one pixel bridged, and its bounds;
// - structure present in one and missing in the other: edges (a step in
//   brightness between neighbouring pixels) of one picture that have no
//   edge of the other within `reach` pixels. A line, a border, a seam or
//   an icon drawn by one renderer only leaves a run of them; a glyph or an
//   edge that is only shaded differently leaves none, and one moved by a
//   pixel is within reach.
namespace picture_difference {

struct Thresholds {
  // A pixel differs when a colour channel differs by more than this.
  int pixel = 48;
  // An edge is a brightness step of at least this between two neighbours.
  int edge = 20;
  // How far (in pixels, either axis) an edge may be from its counterpart.
  int reach = 2;
  // A patch of unmatched edge pixels this large or larger is a missing
  // structure (a short stub of a line is about six).
  int structure = 12;
};

struct Patch {
  QRect bounds;
  int pixels = 0;
};

struct Report {
  Patch largestDifference;
  // The largest patch of edges found only in the first, only in the second.
  Patch onlyInFirst;
  Patch onlyInSecond;
  int structuresOnlyInFirst = 0;
  int structuresOnlyInSecond = 0;
  // A picture of the differences: the first picture dimmed, edges only in
  // the first in red, only in the second in cyan, and the largest differing
  // area framed in yellow.
  QImage overlay;

  bool structureMissing() const { return structuresOnlyInFirst + structuresOnlyInSecond > 0; }
};

// Both pictures must have the same size.
Report compare(const QImage& first, const QImage& second, const Thresholds& thresholds = {});

}  // namespace picture_difference
