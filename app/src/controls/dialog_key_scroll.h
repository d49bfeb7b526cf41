#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QQuickItem>

// Lets the keys scroll a popup's view while the popup has the focus: the
// arrows, Page Up, Page Down, Home and End (scroll_keys.h), unless the
// focused control uses the key itself (a list moving between its rows, a
// slider). A view whose content fits takes no keys.
//
//   readonly property QtObject _keyScroll: DialogKeyScroll { popup: control; view:
//   control.scrollView }
class DialogKeyScroll : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QObject* popup READ popup WRITE setPopup NOTIFY popupChanged)
  Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY viewChanged)

 public:
  using QObject::QObject;

  QObject* popup() const { return _popup; }
  void setPopup(QObject* popup);
  QQuickItem* view() const { return _view; }
  void setView(QQuickItem* view);

 signals:
  void popupChanged();
  void viewChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private slots:
  void watchPopupItem();

 private:
  QPointer<QObject> _popup;
  QPointer<QQuickItem> _view;
  // The popup's own item, where the keys that no control took arrive.
  QPointer<QQuickItem> _watched;
};
