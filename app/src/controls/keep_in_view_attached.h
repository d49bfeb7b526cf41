#pragma once

#include <QtQml/qqmlregistration.h>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

class QQuickItem;
class QQuickWindow;

// Keeps an item in its scrolling view for the keyboard: whenever the item,
// or a control inside it, takes the keyboard focus, the nearest Flickable
// around it scrolls as little as it can so that the item shows whole, or,
// when the item is longer than the view, so that the focused control shows
// whole; the control's focus ring (its child "focusRing") counts as part of
// it. While the keyboard stays there it keeps following the item, as rows
// around it are laid out and move it, until the user moves the view. Focus
// from a click moves nothing: what was clicked shows already, and a view
// moving under the pointer would lose the click.
//
//   SnapshotRow { KeepInView.enabled: true }
class KeepInViewAttached : public QObject {
  Q_OBJECT
  QML_ANONYMOUS
  Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)

 public:
  explicit KeepInViewAttached(QObject* parent);

  bool enabled() const { return _enabled; }
  void setEnabled(bool enabled);

 signals:
  void enabledChanged();

 private slots:
  // Also when the user moves the view (its movementStarted, by name: the
  // Flickable's class is not public).
  void _stopFollowing();

 private:
  void _windowChanged(QQuickWindow* window);
  void _focusMoved();
  // Scrolls the view to the item, again while that moves it.
  void _show();
  bool _showOnce();

  QQuickItem* _item = nullptr;
  QPointer<QQuickWindow> _window;
  QMetaObject::Connection _focusConnection;
  QList<QMetaObject::Connection> _following;
  bool _enabled = true;
  bool _showing = false;
  bool _showAgain = false;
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
