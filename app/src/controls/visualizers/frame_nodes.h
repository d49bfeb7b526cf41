#pragma once

#include <QImage>
#include <QRect>
#include <QSGRenderNode>
#include <QSGSimpleTextureNode>

class QPainter;
class QQuickWindow;
class QRegion;
class QTransform;

// The scene graph's nodes for the full-window picture, one per renderer.
//
// With a GPU the frame goes up as a texture and the GPU blends it.
class TextureFrameNode : public QSGSimpleTextureNode {
 public:
  ~TextureFrameNode() override;
  void showFrame(QQuickWindow& window, const QImage& frame);
};

// Qt Quick's software renderer repaints only the parts of the window that
// changed: this node tells it the part of the picture that changed (what
// the last frame and this one drew) and paints that part of the frame
// straight onto the window.
class PaintedFrameNode : public QSGRenderNode {
 public:
  explicit PaintedFrameNode(QQuickWindow& window) : _window(window) {}

  // `changed` is in the item's logical pixels.
  void showFrame(const QImage& frame, const QRectF& changed);

  void render(const RenderState* state) override;
  void releaseResources() override {}
  StateFlags changedStates() const override { return {}; }
  RenderingFlags flags() const override { return BoundedRectRendering; }
  QRectF rect() const override { return _changed; }

 private:
  // Blends the changed part onto the painter's image directly; false when
  // the painter is not one it can do that for.
  bool _blendOnto(QPainter& painter, const QTransform& transform, const QRegion* clip) const;

  QQuickWindow& _window;
  QImage _frame;
  QRectF _changed;
};
