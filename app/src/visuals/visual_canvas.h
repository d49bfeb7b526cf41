#pragma once

#include "app/src/visuals/soft_coverage.h"

#include <QBrush>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QPolygonF>
#include <QSizeF>

#include <cstdint>
#include <vector>

// How a shape is painted: filled or stroked, with a solid colour or a
// gradient (in logical coordinates), optionally through a soft edge.
struct VisualPaint {
  enum class Style { fill, stroke };

  QBrush brush = QBrush(Qt::white);
  Style style = Style::fill;
  double strokeWidth = 1.0;
  Qt::PenCapStyle cap = Qt::FlatCap;
  // Standard deviation σ, in logical pixels, of the Gaussian blur that the
  // shape's coverage goes through (blurred inside and outside its outline);
  // 0 draws sharp, antialiased edges.
  double softEdge = 0.0;
};

// The surface the schemes paint on: an ARGB32_Premultiplied image whose
// devicePixelRatio maps the schemes' logical pixels to its pixels. Shapes
// blend source-over in the order drawn; strokes join round. Keep one canvas
// for many frames: it reuses its scratch buffers.
class VisualCanvas {
 public:
  VisualCanvas() = default;
  ~VisualCanvas();
  VisualCanvas(const VisualCanvas&) = delete;
  VisualCanvas& operator=(const VisualCanvas&) = delete;

  // Starts a frame on `target`; the canvas does not clear it.
  void begin(QImage* target);
  void end();

  // The target's size in logical pixels.
  QSizeF size() const;
  // The pixels of the target that the shapes drawn since `begin` may have
  // changed, in the target's pixels; everything outside kept its value.
  QRect drawn() const { return _drawn; }

  // A filled disc or a stroked circle.
  void drawCircle(QPointF centre, double radius, const VisualPaint& paint);
  // A stroked line.
  void drawLine(QPointF from, QPointF to, const VisualPaint& paint);
  // A stroked path of straight segments through the points, closed back to
  // the first point or open with the paint's caps.
  void drawPolyline(const QPolygonF& points, bool closed, const VisualPaint& paint);

 private:
  enum class Shape { disc, ring, segments };
  QPen _pen(const VisualPaint& paint) const;
  // A disc filled with a radial gradient centred on its focal point, drawn
  // without QPainter; false for any other brush.
  bool _fillRadialDisc(QPointF centre, double radius, const QBrush& brush);
  // Draws a disc (one point), a ring (one point) or a polyline through the
  // soft edge of `paint`.
  void _drawSoft(Shape shape, const QPolygonF& points, double radius, bool closed,
                 const VisualPaint& paint);
  void _prepareSource(const QBrush& brush, const QRect& region);
  void _blurAndComposite(double sigma, const QRect& region);
  // Puts rows × columns of blurred coverage, row by row, at (x0, y0) of the region.
  void _composite(const float* coverage, int x0, int columns, int y0, int rows,
                  const QRect& region);

  // Adds a rectangle, in the target's pixels, to what this frame has drawn.
  void _touch(const QRectF& pixels);

  QImage* _target = nullptr;
  QRect _drawn;
  std::uint32_t* _bits = nullptr;
  qsizetype _stride = 0;  // in pixels
  double _scale = 1.0;
  QPainter _painter;

  // Scratch for soft edges, kept across shapes and frames.
  SoftCoverage _coverage;
  std::vector<float> _columns;  // coverage blurred along x, region-sized
  std::vector<float> _block;
  std::vector<float> _scratchA;
  std::vector<float> _scratchB;
  std::vector<float> _rowScratch;
  std::vector<std::vector<SoftCoverage::Interval>> _bandSpans;  // blurred along x, per band
  std::vector<SoftCoverage::Interval> _merged;
  // Colour source of the shape being drawn.
  std::uint32_t _solid = 0;
  std::vector<std::uint32_t> _columnColours;  // a gradient that varies along x only
  QImage _layer;                              // any other brush
  enum class Source { solid, columns, layer } _source = Source::solid;
};
