#include "keep_in_view_attached.h"

#include "keep_in_view.h"

#include <QQuickItem>
#include <QQuickWindow>

#include <cmath>

namespace {

// The nearest scrolling view around an item (a Flickable, a ListView).
QQuickItem* enclosingView(QQuickItem* item) {
  for (QQuickItem* up = item->parentItem(); up; up = up->parentItem())
    if (up->inherits("QQuickFlickable")) return up;
  return nullptr;
}

double number(const QQuickItem* view, const char* name) {
  return view->property(name).toDouble();
}

// Moves the view along one axis ("X" or "Y") to show [start, start + length].
void showAlong(QQuickItem* view, bool horizontal, double start, double length, double margin) {
  const char* position = horizontal ? "contentX" : "contentY";
  const double viewLength = horizontal ? view->width() : view->height();
  const double origin = number(view, horizontal ? "originX" : "originY");
  const double contentLength = number(view, horizontal ? "contentWidth" : "contentHeight");
  keepInView::Axis axis;
  axis.position = number(view, position);
  axis.length = viewLength;
  axis.minPosition = origin - number(view, horizontal ? "leftMargin" : "topMargin");
  axis.maxPosition = origin + contentLength +
                     number(view, horizontal ? "rightMargin" : "bottomMargin") - viewLength;
  const double wanted = keepInView::position(axis, start, length, margin);
  if (std::abs(wanted - axis.position) > 0.001) view->setProperty(position, wanted);
}

}  // namespace

KeepInViewAttached::KeepInViewAttached(QObject* parent)
    : QObject(parent), _item(qobject_cast<QQuickItem*>(parent)) {
  if (!_item) return;
  connect(_item, &QQuickItem::windowChanged, this, &KeepInViewAttached::_windowChanged);
  _windowChanged(_item->window());
}

void KeepInViewAttached::setEnabled(bool enabled) {
  if (_enabled == enabled) return;
  _enabled = enabled;
  emit enabledChanged();
}

void KeepInViewAttached::setMargin(qreal margin) {
  if (_margin == margin) return;
  _margin = margin;
  emit marginChanged();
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
  if (!_enabled || !focused || !_item->isVisible()) return;
  if (focused != _item && !_item->isAncestorOf(focused)) return;
  // Controls tell why they took the focus; other items count as the keyboard's.
  const QVariant reason = focused->property("focusReason");
  if (reason.isValid() && reason.toInt() == Qt::MouseFocusReason) return;
  QQuickItem* view = enclosingView(_item);
  if (!view) return;
  auto* content = view->property("contentItem").value<QQuickItem*>();
  if (!content) return;
  const QRectF box = _item->mapRectToItem(content, QRectF(0, 0, _item->width(), _item->height()));
  showAlong(view, true, box.x(), box.width(), _margin);
  showAlong(view, false, box.y(), box.height(), _margin);
}
