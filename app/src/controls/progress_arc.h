#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QImage>
#include <QQuickItem>

// The arc of the circular progress indicator (CircularProgress.qml), turned
// by `angle` degrees clockwise. Each new angle draws the arc afresh,
// antialiased, into an image of the item's device pixels, shown at whole
// pixels without scaling: every renderer then shows the same smooth arc at
// every point of its turn, where a turned texture would be resampled (the
// software renderer without any smoothing).
class ProgressArc : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
  Q_PROPERTY(qreal strokeWidth READ strokeWidth WRITE setStrokeWidth NOTIFY strokeWidthChanged)
  Q_PROPERTY(qreal angle READ angle WRITE setAngle NOTIFY angleChanged)

 public:
  explicit ProgressArc(QQuickItem* parent = nullptr);

  QColor color() const { return _color; }
  void setColor(const QColor& color);
  qreal strokeWidth() const { return _strokeWidth; }
  void setStrokeWidth(qreal width);
  qreal angle() const { return _angle; }
  void setAngle(qreal angle);

 signals:
  void colorChanged();
  void strokeWidthChanged();
  void angleChanged();

 protected:
  QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData*) override;
  void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
  void itemChange(ItemChange change, const ItemChangeData& value) override;

 private:
  QColor _color = Qt::white;
  qreal _strokeWidth = 4;
  qreal _angle = 0;
};
