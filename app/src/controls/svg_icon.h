#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QImage>
#include <QQuickItem>
#include <QString>

// One icon from an SVG file, drawn in one colour at the item's size (Icon.qml
// names the files). `valid` tells whether the file could be read.
//
// The icon is rendered once into an image of the item's device pixels and
// shown as a texture with linear filtering, so that a turned or scaled icon
// (the breathing Explore button's dice) is drawn smoothly by every renderer:
// the software renderer draws a painted item's picture without filtering.
class SvgIcon : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged)
  Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
  Q_PROPERTY(bool valid READ valid NOTIFY sourceChanged)

 public:
  explicit SvgIcon(QQuickItem* parent = nullptr);

  QString source() const { return _source; }
  void setSource(const QString& source);
  QColor color() const { return _color; }
  void setColor(const QColor& color);
  bool valid() const;

 signals:
  void sourceChanged();
  void colorChanged();

 protected:
  QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData*) override;
  void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
  void itemChange(ItemChange change, const ItemChangeData& value) override;

 private:
  QString _source;
  QColor _color = Qt::white;
  // The last rendering and what it was made for, so that a new frame for
  // another reason (a move, a scale) does not render the file again.
  QImage _image;
  QString _imageSource;
  QColor _imageColor;
};
