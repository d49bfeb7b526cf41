#include "tools/renderer_compare/screen_tour.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QPixmap>
#include <QQmlContext>
#include <QQmlError>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QThread>

namespace {

// One breath of the Explore button: settling by whole breaths keeps its
// phase, whatever a screen needs to open.
constexpr int kBreathMs = 3600;
// Where in its breath the Explore button is drawn: scaled by about 1.04,
// the dice turned by about 7 degrees.
constexpr int kBreathPhaseMs = 1400;
// The animation clock's step between two frames.
constexpr int kFrameMs = 40;

// The object of that name: an item, or with `popup` a popup (a menu and
// the button that opens it share a name).
QObject* findNamed(QObject* object, const QString& name, bool popup) {
  if (object == nullptr) return nullptr;
  if (object->objectName() == name && object->inherits("QQuickPopup") == popup) return object;
  for (QObject* child : object->children())
    if (QObject* found = findNamed(child, name, popup)) return found;
  if (auto* item = qobject_cast<QQuickItem*>(object))
    for (QQuickItem* child : item->childItems())
      if (QObject* found = findNamed(child, name, popup)) return found;
  return nullptr;
}

}  // namespace

ScreenTour::ScreenTour(QQuickWindow& window, StillAnimationDriver& driver)
    : _window(window), _driver(driver) {}

QStringList ScreenTour::allScreens() {
  return {"start",  "menu",     "about",   "help",      "contact",   "copyright",
          "terms",  "language", "schemes", "favorites", "edit-tags", "playing",
          "tuning", "record",   "save",    "progress",  "paused",    "picture-focus"};
}

std::vector<ScreenTour::Screen> ScreenTour::_screens() {
  // `script` run with the object named `name` as its scope.
  auto run = [this](const char* name, const QString& script) {
    return [this, name, script] { _run(name, script); };
  };
  auto dialog = [this](const QString& value) {
    return [this, value] {
      _dialog = _run("infoMenu", QStringLiteral("_handle('%1')").arg(value)).value<QObject*>();
    };
  };
  auto closeDialog = [this] {
    if (_dialog) QMetaObject::invokeMethod(_dialog, "close");
  };
  const QString editTags =
      QStringLiteral("editTagsRequested('%1')").arg(QLatin1String(kTaggedSnapshotId));
  return {
      {"start", false, [] {}, [] {}},
      {"menu", false, run("infoMenu/menu", "open()"), run("infoMenu/menu", "close()")},
      {"about", false, dialog("about"), closeDialog},
      {"help", false, dialog("help"), closeDialog},
      {"contact", false, dialog("contact"), closeDialog},
      {"copyright", false, dialog("copyright"), closeDialog},
      {"terms", false, dialog("terms"), closeDialog},
      {"language", false, dialog("language"), closeDialog},
      {"schemes", false, run("schemeSheet", "open()"), run("schemeSheet", "close()")},
      {"favorites", false, run("snapshotFeatures", "showFavorites()"),
       run("favoritesSheet", "close()")},
      {"edit-tags", false,
       [=, this] {
         _run("snapshotFeatures", "showFavorites()");
         _run("favoritesSheet", editTags);
       },
       [this] {
         _run("editTagsDialog", "close()");
         _run("favoritesSheet", "close()");
       }},
      {"playing", true, [] {}, [] {}},
      {"tuning", true, run("tuningSheet", "open()"), run("tuningSheet", "close()")},
      {"record", true, run("snapshotFeatures", "showRecordSheet()"), run("recordSheet", "close()")},
      {"save", true, run("snapshotFeatures", "saveFavorite()"),
       run("saveSnapshotDialog", "close()")},
      {"progress", true,
       run("recordingProgressDialog", "text = Texts.recordingProgress(30); open()"),
       run("recordingProgressDialog", "close()")},
      {"paused", true, run("explorePage", "pageState._togglePlayback()"), [] {}},
      // The picture reached by Tab: its focus ring.
      {"picture-focus", true, run("tapSurface", "forceActiveFocus(Qt.TabFocusReason)"),
       run("explorePage", "forceActiveFocus()")},
  };
}

QString ScreenTour::visit(const QStringList& names,
                          const std::function<void(const QString&, const QImage&)>& take) {
  const std::vector<Screen> screens = _screens();
  Q_ASSERT(screens.size() == static_cast<size_t>(allScreens().size()));
  for (const QString& name : names) {
    bool known = false;
    for (const Screen& screen : screens) known = known || screen.name == name;
    if (!known)
      return QStringLiteral("no screen \"%1\" (known: %2)").arg(name, allScreens().join(' '));
  }
  _settle(kBreathPhaseMs);
  _settle(kBreathMs);
  for (const Screen& screen : screens) {
    if (!names.contains(screen.name)) continue;
    if (screen.needsSound && !_soundStarted) _startSound();
    screen.open();
    _settle(kBreathMs);
    take(screen.name, _picture());
    // The next screen's settling lets this one's closing play out.
    screen.close();
  }
  return {};
}

QObject* ScreenTour::_find(const char* objectName) const {
  QString name = QString::fromLatin1(objectName);
  // "button/menu": the popup named "button".
  if (name.endsWith(QLatin1String("/menu"))) return findNamed(&_window, name.chopped(5), true);
  if (QObject* item = findNamed(&_window, name, false)) return item;
  return findNamed(&_window, name, true);
}

QVariant ScreenTour::_run(const char* objectName, const QString& script) {
  QObject* scope = _find(objectName);
  if (scope == nullptr) qFatal("no object named %s", objectName);
  QQmlExpression expression(qmlContext(scope), scope, script);
  const QVariant result = expression.evaluate();
  if (expression.hasError())
    qFatal("%s: %s", qPrintable(script), qPrintable(expression.error().toString()));
  return result;
}

void ScreenTour::_startSound() {
  _run("explorePage", "pageState._generateSound()");
  // The waveform strip hides on a timer of the wall clock (three seconds);
  // its fade then follows the animation clock.
  QElapsedTimer waited;
  waited.start();
  while (_run("explorePage", "pageState.showWaveform").toBool() && waited.elapsed() < 10000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(10);
  }
  _settle(kBreathMs);
  _soundStarted = true;
}

void ScreenTour::_settle(int ms) {
  for (int done = 0; done < ms; done += kFrameMs) {
    _driver.advanceBy(kFrameMs);
    _nextFrame();
  }
}

void ScreenTour::_nextFrame() {
  bool rendered = false;
  const QMetaObject::Connection connection = QObject::connect(
      &_window, &QQuickWindow::afterRendering, &_window, [&rendered] { rendered = true; },
      Qt::DirectConnection);
  _window.update();
  QDeadlineTimer deadline(2000);
  while (!rendered && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  QObject::disconnect(connection);
  // The frame reaches the window when the event loop has run once more.
  QCoreApplication::processEvents();
}

QImage ScreenTour::_picture() {
  // What the X server shows, as the user sees it: the software renderer
  // repaints only what changed, so a fresh rendering could hide its faults.
  return _window.screen()
      ->grabWindow(_window.winId())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}
