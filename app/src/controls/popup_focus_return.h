#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QQuickItem>

// Shows the focus ring on the control that gets the keyboard's focus back
// when a popup closes from the keyboard (Escape, or Space or Enter on one of
// its controls). The popup gives the focus back without a keyboard reason, so
// the control would not show its ring; after a close by the pointer it still
// shows none. Put one in every popup base:
//
//   readonly property QtObject _focusReturn: PopupFocusReturn { popup: control }
class PopupFocusReturn : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QObject* popup READ popup WRITE setPopup NOTIFY popupChanged)

 public:
  explicit PopupFocusReturn(QObject* parent = nullptr);

  QObject* popup() const { return _popup; }
  void setPopup(QObject* popup);

  // Whether the latest press of a key, a mouse button or a touch, anywhere in
  // the application, was that of a key.
  static bool lastPressWasKey();

 signals:
  void popupChanged();

 private slots:
  void popupAboutToShow();
  void popupAboutToHide();
  void popupClosed();

 private:
  QQuickWindow* window() const;

  QPointer<QObject> _popup;
  // The popup that held the focus when this one opened (null for the window
  // itself): only a control there is given its ring back, not one in a
  // popup that opened since.
  QPointer<QQuickItem> _openedFrom;
  bool _closingFromKeyboard = false;
};
