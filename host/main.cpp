// The program: registers the platform plug-ins, lets the application build
// its root view in the one main window and runs until that window closes.
#include "app/main/murmel_main.h"
#include "app/src/platform/channel_registry.h"
#include "host/main_window.h"
#include "host/platform_plugins.h"
#include "host/process_end.h"
#include "host/render_backend.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickWindow>

int main(int argc, char* argv[]) {
  const QString renderer = RenderBackend::openGlRendererOfChild(argc, argv);
  QGuiApplication app(argc, argv);
  RenderBackend::choose(renderer);
  // The application's channels must answer from its first frame on.
  registerPlatformPlugins(ChannelRegistry::instance());

  QQmlEngine engine;
  std::unique_ptr<QQuickWindow> window = murmelMain(engine);
  if (!window) return 1;
  MainWindow::show(*window);
  // Closing the window ends the event loop (the last window closed). The
  // process follows within the deadline, counted from the close: nothing
  // the end does after it can hold it up.
  QObject::connect(&app, &QGuiApplication::lastWindowClosed, [] { ProcessEnd::armDeadline(0); });
  const int status = QGuiApplication::exec();
  // Armed already, unless the loop ended some other way.
  ProcessEnd::armDeadline(status);
  // The sound has stopped and a recording in progress has been given up
  // (the application does both as the loop ends). Taking the window's tree
  // down lets the services finish the file writes they have queued (each
  // writes a small file atomically).
  window.reset();
  ProcessEnd::now(status);
}
