#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>
#include <QString>

// One icon from an SVG file, drawn in one colour at the item's size (Icon.qml
// names the files). `valid` tells whether the file could be read.
class SvgIcon : public QQuickPaintedItem {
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

  void paint(QPainter* painter) override;

 signals:
  void sourceChanged();
  void colorChanged();

 private:
  QString _source;
  QColor _color = Qt::white;
  // The last rendering and what it was made for, so that a repaint for
  // another reason (a move, a scale) does not render the file again.
  QImage _image;
  QString _imageSource;
  QColor _imageColor;
};
