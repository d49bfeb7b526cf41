/*
 * Filters key presses on a popup's own item and turns unmodified scroll keys into a new contentY
 * on a view, computed by scrollKeys::positionAfter. The popup's item is found as the parent of its
 * contentItem. It is looked up again when the popup is set and on each aboutToShow, so the filter
 * follows a replaced item.
 */
#include "dialog_key_scroll.h"

#include "scroll_keys.h"

#include <QKeyEvent>

#include <optional>

namespace {

std::optional<scrollKeys::Key> scrollKeyOf(const QKeyEvent& event) {
  // The keypad flag alone is allowed, so keypad arrows and paging keys scroll too. Any other
  // modifier leaves the key unhandled.
  if ((event.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return std::nullopt;
  switch (event.key()) {
    case Qt::Key_Up:
      return scrollKeys::Key::up;
    case Qt::Key_Down:
      return scrollKeys::Key::down;
    case Qt::Key_PageUp:
      return scrollKeys::Key::pageUp;
    case Qt::Key_PageDown:
      return scrollKeys::Key::pageDown;
    case Qt::Key_Home:
      return scrollKeys::Key::home;
    case Qt::Key_End:
      return scrollKeys::Key::end;
    default:
      return std::nullopt;
  }
}

}  // namespace

void DialogKeyScroll::setPopup(QObject* popup) {
  if (popup == _popup) return;
  // Drops every connection from the old popup to this object, including its aboutToShow.
  if (_popup) disconnect(_popup, nullptr, this, nullptr);
  _popup = popup;
  // The popup's item is there once its content is; look for it again as it
  // opens, in case the content was replaced.
  if (_popup) connect(_popup, SIGNAL(aboutToShow()), this, SLOT(watchPopupItem()));
  watchPopupItem();
  emit popupChanged();
}

void DialogKeyScroll::setView(QQuickItem* view) {
  if (view == _view) return;
  _view = view;
  emit viewChanged();
}

void DialogKeyScroll::watchPopupItem() {
  auto* content = _popup
                      ? qobject_cast<QQuickItem*>(_popup->property("contentItem").value<QObject*>())
                      : nullptr;
  QQuickItem* popupItem = content != nullptr ? content->parentItem() : nullptr;
  if (popupItem == _watched) return;
  // The filter sits on at most one item at a time.
  if (_watched) _watched->removeEventFilter(this);
  _watched = popupItem;
  if (_watched) _watched->installEventFilter(this);
}

bool DialogKeyScroll::eventFilter(QObject* watched, QEvent* event) {
  // Only presses on the watched item while the view exists and is visible are handled; every other
  // event goes on unchanged.
  if (watched != _watched || event->type() != QEvent::KeyPress || !_view || !_view->isVisible())
    return QObject::eventFilter(watched, event);
  const auto key = scrollKeyOf(*static_cast<QKeyEvent*>(event));
  if (!key) return QObject::eventFilter(watched, event);
  const auto position = scrollKeys::positionAfter(
      *key, _view->property("contentY").toReal(), _view->property("originY").toReal(),
      _view->property("contentHeight").toReal(), _view->height());
  // Without a new position the key is not consumed and travels on as usual.
  if (!position) return QObject::eventFilter(watched, event);
  _view->setProperty("contentY", *position);
  event->accept();
  return true;
}
