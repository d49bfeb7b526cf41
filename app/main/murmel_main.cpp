#include "app/main/murmel_main.h"

#include "app/src/services/locale_resolution.h"
#include "app/src/services/settings_service.h"

#include <QCoreApplication>
#include <QDebug>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickStyle>

namespace {

const QString rootViewUrl = QStringLiteral("qrc:/Murmel/MurmelApp.qml");

// The load's result is applied on this thread, so its event loop runs
// while the entry waits.
void waitFor(const QFuture<void>& future) {
  QEventLoop loop;
  QFutureWatcher<void> watcher;
  QObject::connect(&watcher, &QFutureWatcher<void>::finished, &loop, &QEventLoop::quit);
  watcher.setFuture(future);
  if (!watcher.isFinished()) loop.exec();
}

}  // namespace

std::unique_ptr<QQuickWindow> murmelMain(QQmlEngine& engine) {
  return murmelMain(engine, systemPreferredLocale);
}

std::unique_ptr<QQuickWindow> murmelMain(QQmlEngine& engine,
                                         MurmelAppState::SystemLocale systemLocale) {
  QCoreApplication::setOrganizationName(QStringLiteral("Murmel"));
  QCoreApplication::setOrganizationDomain(QStringLiteral("murmel.app"));
  QCoreApplication::setApplicationName(QStringLiteral("Murmel"));
  QGuiApplication::setApplicationDisplayName(QStringLiteral("Murmel"));
  QQuickStyle::setStyle(QStringLiteral("Material"));

  auto settings = std::make_unique<SettingsService>();
  waitFor(settings->load());
  auto state = std::make_unique<MurmelAppState>(*settings, std::move(systemLocale));

  // The module's files sit in the resource folder qrc:/Murmel.
  engine.addImportPath(QStringLiteral("qrc:/"));
  QQmlComponent component(&engine, QUrl(rootViewUrl));
  std::unique_ptr<QObject> root;
  if (component.isReady())
    root.reset(
        component.createWithInitialProperties({{"appState", QVariant::fromValue(state.get())}}));
  auto* window = qobject_cast<QQuickWindow*>(root.get());
  if (window == nullptr) {
    for (const QQmlError& error : component.errors()) qWarning().noquote() << error.toString();
    if (root) qWarning().noquote() << rootViewUrl << "is not a window";
    return nullptr;
  }
  root.release();
  // The settings and the state live as long as the window. Children go in
  // the order they were added: the state before the settings it uses.
  state.release()->setParent(window);
  settings.release()->setParent(window);
  return std::unique_ptr<QQuickWindow>(window);
}
