/*
 * Scrolls the enclosing Flickable to the item when the keyboard moves focus into it.
 * _windowChanged keeps one connection to the current window's focus changes, and _focusMoved
 * decides whether to follow the item or stop. While following, geometry signals call _show, which
 * repeats _showOnce in a bounded loop that is safe to re-enter. showAlong turns one direction's
 * Flickable properties into a keepInView::Axis.
 */
#include "keep_in_view_attached.h"

#include "keep_in_view.h"

#include <QQuickItem>
#include <QQuickWindow>

#include <cmath>

namespace {

// The nearest scrolling view around an item (a Flickable, a ListView).
QQuickItem* enclosingView(QQuickItem* item) {
  // The search starts at the parent, so an item that is itself a Flickable is not treated as its
  // own view.
  for (QQuickItem* up = item->parentItem(); up; up = up->parentItem())
    if (up->inherits("QQuickFlickable")) return up;
  return nullptr;
}

double number(const QQuickItem* view, const char* name) {
  return view->property(name).toDouble();
}

// Moves the view along one axis to show the item, or the control in it;
// true when it moved.
bool showAlong(QQuickItem* view, bool horizontal, keepInView::Span item, keepInView::Span control) {
  const char* position = horizontal ? "contentX" : "contentY";
  const double viewLength = horizontal ? view->width() : view->height();
  const double origin = number(view, horizontal ? "originX" : "originY");
  const double contentLength = number(view, horizontal ? "contentWidth" : "contentHeight");
  keepInView::Axis axis;
  axis.position = number(view, position);
  axis.length = viewLength;
  // For example, origin 0, content 1000, no margins and a height of 300 give a range of positions
  // from 0 to 700.
  axis.minPosition = origin - number(view, horizontal ? "leftMargin" : "topMargin");
  axis.maxPosition = origin + contentLength +
                     number(view, horizontal ? "rightMargin" : "bottomMargin") - viewLength;
  const double wanted = keepInView::position(axis, item, control);
  // A move of less than 0.001 counts as none, so _show's loop can end instead of writing the same
  // position again.
  if (std::abs(wanted - axis.position) <= 0.001) return false;
  view->setProperty(position, wanted);
  return true;
}

// The box is expressed in the content item's coordinates, the space that contentX and contentY
// measure.
QRectF boxIn(const QQuickItem* item, const QQuickItem* content) {
  return item->mapRectToItem(content, QRectF(0, 0, item->width(), item->height()));
}

}  // namespace

KeepInViewAttached::KeepInViewAttached(QObject* parent)
    : QObject(parent), _item(qobject_cast<QQuickItem*>(parent)) {
  // A parent that is not a QQuickItem leaves nothing connected, so the object does nothing.
  if (!_item) return;
  connect(_item, &QQuickItem::windowChanged, this, &KeepInViewAttached::_windowChanged);
  // windowChanged only reports later changes, so the current window is wired up here.
  _windowChanged(_item->window());
}

void KeepInViewAttached::setEnabled(bool enabled) {
  if (_enabled == enabled) return;
  _enabled = enabled;
  emit enabledChanged();
}

void KeepInViewAttached::_windowChanged(QQuickWindow* window) {
  if (_window == window) return;
  disconnect(_focusConnection);
  _window = window;
  if (_window)
    _focusConnection = connect(_window, &QQuickWindow::activeFocusItemChanged, this,
                               &KeepInViewAttached::_focusMoved);
}

void KeepInViewAttached::_focusMoved() {
  QQuickItem* focused = _window ? _window->activeFocusItem() : nullptr;
  const bool inside = _enabled && focused && _item->isVisible() &&
                      (focused == _item || _item->isAncestorOf(focused));
  // Controls tell why they took the focus; other items count as the keyboard's.
  const QVariant reason = inside ? focused->property("focusReason") : QVariant();
  QQuickItem* view = inside ? enclosingView(_item) : nullptr;
  if (!view || (reason.isValid() && reason.toInt() == Qt::MouseFocusReason)) {
    _stopFollowing();
    return;
  }
  // The connections are made once per stretch of following, so focus moving among controls inside
  // the item adds no duplicates.
  if (_following.isEmpty()) {
    for (auto changed : {&QQuickItem::xChanged, &QQuickItem::yChanged, &QQuickItem::widthChanged,
                         &QQuickItem::heightChanged})
      _following.append(connect(_item, changed, this, &KeepInViewAttached::_show));
    // A drag or flick by the user ends the following until the next focus move.
    _following.append(connect(view, SIGNAL(movementStarted()), this, SLOT(_stopFollowing())));
  }
  _show();
}

void KeepInViewAttached::_stopFollowing() {
  for (const QMetaObject::Connection& connection : std::as_const(_following))
    disconnect(connection);
  _following.clear();
}

void KeepInViewAttached::_show() {
  // Setting contentX can move the item and re-enter _show synchronously; that call only asks for
  // another pass.
  if (_showing) {
    _showAgain = true;
    return;
  }
  _showing = true;
  // Moving the view can lay out rows it had not measured yet, which moves
  // the item again: a few passes at most.
  for (int pass = 0; pass < 4; ++pass) {
    _showAgain = false;
    // The loop ends after a pass that neither moved the view nor was asked to repeat, and after
    // four passes at most.
    if (!_showOnce() && !_showAgain) break;
  }
  _showing = false;
}

bool KeepInViewAttached::_showOnce() {
  QQuickItem* focused = _window ? _window->activeFocusItem() : nullptr;
  // This check is repeated because geometry signals call this after the focus may have left the
  // item.
  if (!focused || !_item->isVisible() || (focused != _item && !_item->isAncestorOf(focused)))
    return false;
  QQuickItem* view = enclosingView(_item);
  auto* content = view ? view->property("contentItem").value<QQuickItem*>() : nullptr;
  if (!content) return false;
  QRectF control = boxIn(focused, content);
  if (const auto* ring = focused->findChild<QQuickItem*>(QStringLiteral("focusRing")))
    control |= boxIn(ring, content);
  // A ring outside the item (around a chip, say) shows with it.
  const QRectF item = boxIn(_item, content) | control;
  const bool across =
      showAlong(view, true, {item.x(), item.width()}, {control.x(), control.width()});
  const bool along =
      showAlong(view, false, {item.y(), item.height()}, {control.y(), control.height()});
  // Both axes are computed before they are combined, so the vertical move happens even when the
  // horizontal one did.
  return across || along;
}
