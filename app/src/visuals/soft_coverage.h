#pragma once

#include <QPointF>

#include <cstdint>
#include <vector>

// Antialiased coverage of the shapes that take a soft edge (discs, circles
// and strokes of straight segments), written into a float buffer of a
// region of device pixels. Each pixel takes the maximum coverage of the
// shapes drawn, so overlapping parts of one stroke count once. Coverage comes
// from the signed distance of the pixel centre to the outline (a ramp one
// pixel wide), and from 4×4 samples for discs too small for that.
//
// The buffer is kept all zero between shapes: the reader clears what it
// has read. For that, and to skip the empty parts, each band of bandHeight
// rows lists the pixel intervals its rows may have written to.
class SoftCoverage {
 public:
  static constexpr int bandHeight = 16;

  // A run of pixels of one row.
  struct Interval {
    int first;  // inclusive
    int last;   // inclusive
  };
  // What the rows of one band have written to.
  struct Band {
    std::vector<Interval> intervals;  // in the order written, possibly overlapping
    int firstRow = 0;                 // rows written to, when intervals is not empty
    int lastRow = -1;
  };

  // Starts a shape over a region of width × height pixels.
  void start(int width, int height);

  void disc(QPointF centre, double radius);
  void ring(QPointF centre, double radius, double halfWidth);
  // A segment of the given half width; each end is round or flat.
  void segment(QPointF from, QPointF to, double halfWidth, bool roundFrom, bool roundTo);

  int width() const { return _width; }
  int height() const { return _height; }
  float* data() { return _values.data(); }
  int bandCount() const { return _bandCount; }
  const Band& band(int index) const { return _bands[static_cast<size_t>(index)]; }

 private:
  // Notes the pixels [left, right] of row y, clipped to the region, in the
  // row's band and returns the row with the clipped bounds; null when none
  // of them lies inside. Callers then write each pixel's coverage with
  // std::max in plain loops the compiler can vectorise.
  float* _claim(int y, double left, double right, int& x0, int& x1);

  int _width = 0;
  int _height = 0;
  int _bandCount = 0;
  std::vector<float> _values;
  std::vector<Band> _bands;
};
