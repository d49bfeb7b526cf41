// The favourites sheet itself over the seeded 10 000 snapshots: the
// application's FavoritesSheet in a 1100x760 window on the offscreen
// platform, its library loaded from the file. Each figure runs from the
// user's action to the end of the first frame the window finished after it,
// so it holds the model's work, the rows' making and one frame's drawing:
// opening the sheet (target 0.3 s), one keystroke of search (target 50 ms)
// and one step of scrolling the list by three rows (a frame at the
// display's rate is 16.7 ms).
#include <benchmark/benchmark.h>

#include "app/src/pages/snapshot_library.h"
#include "bench/await_future.h"
#include "bench/private_home.h"
#include "bench/seeded_snapshots.h"

#include <QDir>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <array>
#include <memory>
#include <string>

namespace {

QTemporaryDir* home = nullptr;

constexpr char kWindow[] = R"(
import QtQuick
import Murmel
Window {
    width: 1100
    height: 760
    visible: true
    property alias sheet: sheet
    FavoritesSheet { id: sheet; library: theLibrary }
}
)";

// The window with the sheet, made once for the run.
struct Window {
  SnapshotLibrary library;
  QQmlApplicationEngine engine;
  QQuickWindow* window = nullptr;
  QObject* sheet = nullptr;

  Window() {
    await(library.store().load());
    engine.addImportPath(QStringLiteral(MURMEL_QML_IMPORT_DIR));
    engine.rootContext()->setContextProperty(QStringLiteral("theLibrary"), &library);
    engine.loadData(kWindow);
    if (engine.rootObjects().isEmpty()) return;
    window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    sheet = window->property("sheet").value<QObject*>();
    nextFrame();
  }

  // Runs the event loop until the window has finished its next frame.
  void nextFrame() {
    QEventLoop loop;
    const auto done = QObject::connect(window, &QQuickWindow::frameSwapped, &loop,
                                       &QEventLoop::quit, Qt::QueuedConnection);
    window->update();
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);  // a window that no longer draws
    loop.exec();
    QObject::disconnect(done);
  }

  // Lets the sheet's slide and any other motion end.
  void settle() {
    QEventLoop loop;
    QTimer::singleShot(600, &loop, &QEventLoop::quit);
    loop.exec();
  }

  template <typename T = QObject>
  T* part(const char* name) const {
    return sheet->findChild<T*>(QString::fromLatin1(name));
  }

  bool open() const { return sheet->property("opened").toBool(); }
};

std::unique_ptr<Window> shared;

Window* window(benchmark::State& state) {
  if (!shared) shared = std::make_unique<Window>();
  if (shared->sheet == nullptr) {
    state.SkipWithError("the sheet did not load");
    return nullptr;
  }
  return shared.get();
}

void BM_SheetOpens(benchmark::State& state) {
  Window* w = window(state);
  if (w == nullptr) return;
  for (auto _ : state) {
    QMetaObject::invokeMethod(w->sheet, "show");
    w->nextFrame();
    state.PauseTiming();
    w->settle();
    if (!w->open()) state.SkipWithError("the sheet did not open");
    QMetaObject::invokeMethod(w->sheet, "close");
    w->settle();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SheetOpens)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

void BM_SearchKeystroke(benchmark::State& state) {
  Window* w = window(state);
  if (w == nullptr) return;
  QMetaObject::invokeMethod(w->sheet, "show");
  w->settle();
  QObject* field = w->part("snapshotSearchField");
  if (field == nullptr) {
    state.SkipWithError("no search field");
    return;
  }
  // Typing a word and taking it back, one character at a time.
  const std::array<const char*, 10> texts = {"n",    "ni",  "nig", "nigh", "night",
                                             "nigh", "nig", "ni",  "n",    ""};
  std::size_t next = 0;
  for (auto _ : state) {
    field->setProperty("text", QString::fromLatin1(texts[next++ % texts.size()]));
    w->nextFrame();
  }
  field->setProperty("text", QString());
  QMetaObject::invokeMethod(w->sheet, "close");
  w->settle();
}
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMillisecond)->Iterations(50)->UseRealTime();

void BM_ScrollStep(benchmark::State& state) {
  Window* w = window(state);
  if (w == nullptr) return;
  QMetaObject::invokeMethod(w->sheet, "show");
  w->settle();
  auto* list = w->part<QQuickItem>("snapshotList");
  if (list == nullptr) {
    state.SkipWithError("no list");
    return;
  }
  for (auto _ : state) {
    list->setProperty("contentY", list->property("contentY").toReal() + 3 * 75);
    w->nextFrame();
  }
  state.counters["rows_passed"] = list->property("contentY").toReal() / 75;
  QMetaObject::invokeMethod(w->sheet, "close");
  w->settle();
}
BENCHMARK(BM_ScrollStep)->Unit(benchmark::kMillisecond)->Iterations(300)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  home = makePrivateHome();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QT_QUICK_CONTROLS_STYLE", "Basic");
  QGuiApplication app(argc, argv);
  QDir().mkpath(home->path() + QStringLiteral("/Documents"));
  writeSeededFile(home->path() + QStringLiteral("/Documents/snapshots.json"), home->path());

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  shared.reset();
  delete home;
  return 0;
}
