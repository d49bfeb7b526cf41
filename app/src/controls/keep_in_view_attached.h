#pragma once

#include <QtQml/qqmlregistration.h>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

class QQuickItem;
class QQuickWindow;

// Keeps an item in its scrolling view for the keyboard: whenever the item,
// or a control inside it, takes the keyboard focus, the nearest Flickable
// around it scrolls as little as it can so that the item shows whole, with
// `margin` around it (the room its focus ring takes outside it). Focus from
// a click moves nothing: what was clicked shows already, and a view moving
// under the pointer would lose the click.
//
//   FilterChip { KeepInView.margin: ring.outsideRoom }
//   SnapshotRow { KeepInView.enabled: true }
class KeepInViewAttached : public QObject {
  Q_OBJECT
  QML_ANONYMOUS
  Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)
  Q_PROPERTY(qreal margin READ margin WRITE setMargin NOTIFY marginChanged)

 public:
  explicit KeepInViewAttached(QObject* parent);

  bool enabled() const { return _enabled; }
  void setEnabled(bool enabled);
  qreal margin() const { return _margin; }
  void setMargin(qreal margin);

 signals:
  void enabledChanged();
  void marginChanged();

 private:
  void _windowChanged(QQuickWindow* window);
  void _focusMoved();

  QQuickItem* _item = nullptr;
  QPointer<QQuickWindow> _window;
  QMetaObject::Connection _focusConnection;
  bool _enabled = true;
  qreal _margin = 0;
};

class KeepInView : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("KeepInView is used as an attached property.")
  QML_ATTACHED(KeepInViewAttached)

 public:
  static KeepInViewAttached* qmlAttachedProperties(QObject* object) {
    return new KeepInViewAttached(object);
  }
};
