// The favourites at scale: a seeded snapshots.json of 10 000 snapshots, each
// with a generated four-voice graph as the engine exports it, in a private
// home folder. Measured as the program does it: the load on the store's
// worker (with the peak resident memory it adds, also as a multiple of the
// file's size), one keystroke of search and one tag choice in the
// favourites sheet's model, and the rewrite after a retag and after a
// delete. The targets: load 2 s, peak 4x the file, keystroke 50 ms, rewrite
// 1 s. "--write-only FILE" only writes the seeded file there.
#include <benchmark/benchmark.h>

#include "app/src/pages/favorites_model.h"
#include "app/src/pages/snapshot_library.h"
#include "app/src/services/global_values.h"
#include "app/src/services/snapshot_store.h"
#include "bench/await_future.h"
#include "bench/private_home.h"
#include "bench/seeded_snapshots.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QTemporaryDir>

#include <malloc.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

namespace {

// The run's home folder, made before the application object.
QTemporaryDir* home = nullptr;

QString snapshotsFile() {
  return home->path() + QStringLiteral("/Documents/snapshots.json");
}

double fileMegabytes() {
  return static_cast<double>(QFileInfo(snapshotsFile()).size()) / (1024.0 * 1024.0);
}

// A line of /proc/self/status in MiB ("VmRSS", "VmHWM").
double statusMegabytes(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string word;
  while (status >> word) {
    if (word == std::string(key) + ":") {
      double kilobytes = 0;
      status >> kilobytes;
      return kilobytes / 1024.0;
    }
  }
  return 0;
}

// Starts a new peak at the present resident size.
void resetPeak() {
  malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";
}

void BM_LoadSnapshotFile(benchmark::State& state) {
  double peakAbove = 0;
  double heldAbove = 0;
  for (auto _ : state) {
    state.PauseTiming();
    resetPeak();
    const double before = statusMegabytes("VmRSS");
    state.ResumeTiming();
    {
      SnapshotStore store;
      await(store.load());
      if (store.snapshots().size() != kSnapshots) state.SkipWithError("the file did not load");
      state.PauseTiming();
      peakAbove = std::max(peakAbove, statusMegabytes("VmHWM") - before);
      heldAbove = std::max(heldAbove, statusMegabytes("VmRSS") - before);
    }
    state.ResumeTiming();
  }
  const double file = fileMegabytes();
  state.counters["file_MiB"] = file;
  state.counters["peak_MiB"] = peakAbove;
  state.counters["held_MiB"] = heldAbove;
  state.counters["peak_per_file"] = peakAbove / file;
}
BENCHMARK(BM_LoadSnapshotFile)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

// A loaded library with the favourites sheet's model over it.
struct Sheet {
  SnapshotLibrary library;
  FavoritesModel model;
  Sheet() {
    await(library.store().load());
    model.setLibrary(&library);
  }
};

std::unique_ptr<Sheet> sharedSheet;  // made once, kept to the end of the run

Sheet& sheet() {
  if (!sharedSheet) sharedSheet = std::make_unique<Sheet>();
  return *sharedSheet;
}

void BM_SearchKeystroke(benchmark::State& state) {
  Sheet& s = sheet();
  // Typing a word and taking it back, one character at a time.
  const std::array<const char*, 8> texts = {"n", "ni", "nig", "nigh", "night", "nigh", "nig", "ni"};
  std::size_t next = 0;
  for (auto _ : state) {
    s.model.setSearchText(QString::fromLatin1(texts[next++ % texts.size()]));
    benchmark::DoNotOptimize(s.model.count());
  }
  s.model.setSearchText(QString());
  state.counters["rows"] = s.model.totalCount();
}
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMillisecond);

void BM_TagChoice(benchmark::State& state) {
  Sheet& s = sheet();
  bool selected = false;
  for (auto _ : state) {
    selected = !selected;
    s.model.setTagSelected(QStringLiteral("calm"), selected);
    benchmark::DoNotOptimize(s.model.count());
  }
  s.model.setTagSelected(QStringLiteral("calm"), false);
}
BENCHMARK(BM_TagChoice)->Unit(benchmark::kMillisecond);

void BM_RetagRewrite(benchmark::State& state) {
  Sheet& s = sheet();
  const QString id = s.library.store().snapshots()[kSnapshots / 2].id;
  int round = 0;
  for (auto _ : state) {
    await(s.library.updateTags(id, {QStringLiteral("retagged %1").arg(round++)}));
  }
}
BENCHMARK(BM_RetagRewrite)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

void BM_DeleteRewrite(benchmark::State& state) {
  Sheet& s = sheet();
  for (auto _ : state) {
    const SoundPreset first = s.library.store().snapshots().first();
    await(s.library.deleteSnapshot(first.id));
    state.PauseTiming();
    await(s.library.save(first));  // as it was, for the next round
    state.ResumeTiming();
  }
}
BENCHMARK(BM_DeleteRewrite)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

}  // namespace

int main(int argc, char** argv) {
  home = makePrivateHome();
  QCoreApplication app(argc, argv);
  // "--write-only FILE" writes the seeded file there and stops, for trying
  // the program with it.
  if (argc == 3 && std::string(argv[1]) == "--write-only") {
    writeSeededFile(QString::fromLocal8Bit(argv[2]), home->path());
    return 0;
  }
  QDir().mkpath(home->path() + QStringLiteral("/Documents"));
  writeSeededFile(snapshotsFile(), home->path());

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  sharedSheet.reset();
  delete home;
  return 0;
}
