#include "popup_focus_return.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QQuickWindow>

namespace {

// Notes, for the whole application, whether the latest press came from the
// keyboard or from a pointer.
class PressWatcher : public QObject {
 public:
  bool lastWasKey = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
        lastWasKey = true;
        break;
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::TouchBegin:
      case QEvent::TabletPress:
        lastWasKey = false;
        break;
      default:
        break;
    }
    return QObject::eventFilter(watched, event);
  }
};

// One per application, made with the first popup; a later application (as in
// tests) gets its own.
PressWatcher* pressWatcher() {
  static QPointer<PressWatcher> watcher;
  if (watcher.isNull()) {
    watcher = new PressWatcher;
    watcher->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(watcher);
  }
  return watcher;
}

// The popup's own item that holds `item`, or null when `item` lies in the
// window outside every popup. Popup items are the children of the overlay.
QQuickItem* popupItemOf(QQuickItem* item) {
  for (QQuickItem* at = item; at != nullptr; at = at->parentItem()) {
    QQuickItem* parent = at->parentItem();
    if (parent != nullptr && parent->inherits("QQuickOverlay")) return at;
  }
  return nullptr;
}

}  // namespace

PopupFocusReturn::PopupFocusReturn(QObject* parent) : QObject(parent) {
  pressWatcher();
}

bool PopupFocusReturn::lastPressWasKey() {
  return pressWatcher()->lastWasKey;
}

void PopupFocusReturn::setPopup(QObject* popup) {
  if (popup == _popup) return;
  if (_popup) disconnect(_popup, nullptr, this, nullptr);
  _popup = popup;
  if (_popup) {
    connect(_popup, SIGNAL(aboutToShow()), this, SLOT(popupAboutToShow()));
    connect(_popup, SIGNAL(aboutToHide()), this, SLOT(popupAboutToHide()));
    connect(_popup, SIGNAL(closed()), this, SLOT(popupClosed()));
  }
  emit popupChanged();
}

QQuickWindow* PopupFocusReturn::window() const {
  if (!_popup) return nullptr;
  auto* parent = qobject_cast<QQuickItem*>(_popup->property("parent").value<QObject*>());
  return parent != nullptr ? parent->window() : nullptr;
}

void PopupFocusReturn::popupAboutToShow() {
  QQuickWindow* shownIn = window();
  QQuickItem* focused = shownIn != nullptr ? shownIn->activeFocusItem() : nullptr;
  _openedFrom = popupItemOf(focused);
}

void PopupFocusReturn::popupAboutToHide() {
  _closingFromKeyboard = lastPressWasKey();
}

void PopupFocusReturn::popupClosed() {
  if (!_closingFromKeyboard) return;
  _closingFromKeyboard = false;
  QQuickWindow* shownIn = window();
  QQuickItem* focused = shownIn != nullptr ? shownIn->activeFocusItem() : nullptr;
  if (focused == nullptr) return;
  QQuickItem* holder = popupItemOf(focused);
  // Opened from a popup that has closed since (a dialog chosen in a menu),
  // it gives the focus back to where that popup had it from: the window.
  const bool openedFromGone = _openedFrom.isNull() || !_openedFrom->isVisible();
  const bool backWhereItOpened = openedFromGone ? holder == nullptr : holder == _openedFrom;
  // Controls show their ring for a keyboard reason of focus; other items
  // have no ring and no such property.
  if (backWhereItOpened && focused != holder &&
      focused->metaObject()->indexOfProperty("focusReason") >= 0)
    focused->setProperty("focusReason", static_cast<int>(Qt::TabFocusReason));
}
