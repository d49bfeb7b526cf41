// renderer_capture: pictures of the real root view's still screens with one
// of Qt Quick's renderers, to be compared with the other's by
// renderer_diff (tools/renderer_compare/renderer_compare runs both).
//
//   renderer_capture --api software|opengl --language CODE --size WxH --out DIR [SCREEN...]
//
// Writes DIR/SCREEN.png for each screen (all of them by default; --list
// names them). The program runs in a fresh home folder with the language
// chosen and three tagged snapshots, on the render loop of the GUI thread.
// The breathing and the other animations follow a clock that the tour moves
// itself, and the picture behind the controls is painted at one fixed time
// (MURMEL_PICTURE_TIME), so that every run draws the same frames.
#include "app/main/murmel_main.h"
#include "app/src/platform/channel_registry.h"
#include "host/platform_plugins.h"
#include "tools/renderer_compare/screen_tour.h"
#include "tools/renderer_compare/still_animation_driver.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstring>

namespace {

struct Options {
  QString api;
  QString language = QStringLiteral("en");
  QSize size{1100, 760};
  QString out;
  QStringList screens;
  bool list = false;
};

int usage(const char* message) {
  std::fprintf(stderr,
               "%s\nusage: renderer_capture --api software|opengl --language CODE "
               "--size WxH --out DIR [SCREEN...]\n       renderer_capture --list\n",
               message);
  return 2;
}

bool parse(int argc, char* argv[], Options* options) {
  for (int i = 1; i < argc; ++i) {
    const QString arg = QString::fromLocal8Bit(argv[i]);
    const bool hasValue = i + 1 < argc;
    if (arg == "--list") {
      options->list = true;
    } else if (arg == "--api" && hasValue) {
      options->api = QString::fromLocal8Bit(argv[++i]);
    } else if (arg == "--language" && hasValue) {
      options->language = QString::fromLocal8Bit(argv[++i]);
    } else if (arg == "--out" && hasValue) {
      options->out = QString::fromLocal8Bit(argv[++i]);
    } else if (arg == "--size" && hasValue) {
      const QStringList parts = QString::fromLocal8Bit(argv[++i]).split('x');
      if (parts.size() != 2) return false;
      options->size = QSize(parts[0].toInt(), parts[1].toInt());
      if (options->size.isEmpty()) return false;
    } else if (arg.startsWith("--")) {
      return false;
    } else {
      options->screens << arg;
    }
  }
  return options->list ||
         ((options->api == "software" || options->api == "opengl") && !options->out.isEmpty());
}

bool writeFile(const QString& path, const QByteArray& data) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// The language setting and three snapshots, the first two tagged.
bool prepareHome(const QString& home, const QString& language) {
  const QByteArray settings = R"({"languageTag":")" + language.toUtf8() + R"("})";
  QByteArray snapshots = "[";
  const char* rows[][3] = {
      {kTaggedSnapshotId, "Evening drone", R"("ambient","drone")"},
      {"glass-rain", "Glass rain", R"("glitch","ambient","night")"},
      {"slow-tide", "Slow tide", ""},
  };
  for (const auto& row : rows) {
    if (snapshots.size() > 1) snapshots += ',';
    snapshots += QByteArray(R"({"id":")") + row[0] + R"(","name":")" + row[1] +
                 R"(","graphJson":"{}","seed":0,"globalParams":{},"wavPath":null,)"
                 R"("durationSeconds":10,"createdAt":"2026-03-07T09:05:00.000","tags":[)" +
                 row[2] + "]}";
  }
  snapshots += ']';
  return writeFile(home + "/.local/share/Murmel/Murmel/settings.json", settings) &&
         writeFile(home + "/Documents/snapshots.json", snapshots);
}

}  // namespace

int main(int argc, char* argv[]) {
  Options options;
  if (!parse(argc, argv, &options)) return usage("bad arguments");
  if (options.list) {
    for (const QString& name : ScreenTour::allScreens()) std::printf("%s\n", qPrintable(name));
    return 0;
  }
  if (options.screens.isEmpty()) options.screens = ScreenTour::allScreens();

  QTemporaryDir home;
  if (!home.isValid() || !prepareHome(home.path(), options.language))
    return usage("cannot prepare a home folder");
  qputenv("HOME", home.path().toUtf8());
  for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_DOCUMENTS_DIR", "LANGUAGE",
                           "LC_ALL", "LC_MESSAGES", "QT_QUICK_BACKEND"})
    qunsetenv(name);
  qputenv("LANG", "C.UTF-8");
  // One thread renders and animates: frames come exactly when asked for.
  qputenv("QSG_RENDER_LOOP", "basic");
  qputenv("MURMEL_PICTURE_TIME", "2.5");

  QGuiApplication app(argc, argv);
  // A steady text cursor: a blinking one would be caught in one picture only.
  QGuiApplication::styleHints()->setCursorFlashTime(0);
  QQuickWindow::setGraphicsApi(options.api == "software" ? QSGRendererInterface::Software
                                                         : QSGRendererInterface::OpenGL);
  registerPlatformPlugins(ChannelRegistry::instance());
  // The render loop installs its own animation driver with the first
  // window; the still driver takes over after it, before any animation.
  { QQuickWindow first; }
  StillAnimationDriver driver;
  driver.install();

  QQmlEngine engine;
  std::unique_ptr<QQuickWindow> window = murmelMain(engine);
  if (!window) return 1;
  window->setTitle(QStringLiteral("Murmel"));
  window->setGeometry(QRect(QPoint(0, 0), options.size));
  window->show();
  if (!QTest::qWaitForWindowExposed(window.get())) return usage("the window is not shown");

  QDir().mkpath(options.out);
  bool written = true;
  ScreenTour tour(*window, driver);
  const QString error =
      tour.visit(options.screens, [&](const QString& name, const QImage& picture) {
        const QString path = options.out + '/' + name + ".png";
        written = picture.save(path) && written;
        std::printf("%s\n", qPrintable(path));
      });
  if (!error.isEmpty()) return usage(qPrintable(error));
  return written ? 0 : 1;
}
