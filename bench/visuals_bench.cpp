// Time to paint one frame of each visual scheme, blur included, on one core:
// at 1280x800 and 2560x1600 logical pixels, level 0 and 1, playing, with the
// clock moving at 60 frames a second.
//
// The CPU column counts every thread of the process: QPainter hands large
// gradient fills (the nebula's discs) to its own pool threads, which on the
// one core share it with the painting thread. On a busy machine the wall
// time of such a scheme also holds the waits for the core between them.
#include "app/src/visuals/build_schemes.h"
#include "app/src/visuals/visual_canvas.h"
#include "tools/render_schemes/sample_waveform.h"

#include <benchmark/benchmark.h>

#include <QImage>

#include <sched.h>

#include <memory>
#include <string>
#include <vector>

namespace {

void paintFrames(benchmark::State& state, int schemeIndex, int width, int height, double level) {
  auto schemes = buildSchemes();
  VisualScheme& scheme = *schemes[static_cast<size_t>(schemeIndex)];
  VisualData data;
  data.waveform = sampleWaveform();
  data.level = level;
  data.playing = true;
  data.time = 10.0;
  QImage frame(width, height, QImage::Format_ARGB32_Premultiplied);
  VisualCanvas canvas;
  for (auto _ : state) {
    frame.fill(Qt::transparent);
    canvas.begin(&frame);
    scheme.paint(canvas, QSizeF(width, height), data);
    canvas.end();
    benchmark::DoNotOptimize(frame.constBits());
    data.time += 1.0 / 60.0;
  }
}

void registerAll() {
  const auto schemes = buildSchemes();
  struct Size {
    int width;
    int height;
  };
  for (const Size size : {Size{1280, 800}, Size{2560, 1600}}) {
    for (size_t i = 0; i < schemes.size(); ++i) {
      for (const double level : {0.0, 1.0}) {
        const std::string name = "paint/" + schemes[i]->id().toStdString() + "/" +
                                 std::to_string(size.width) + "x" + std::to_string(size.height) +
                                 "/level:" + (level == 0.0 ? "0" : "1");
        benchmark::RegisterBenchmark(name.c_str(), paintFrames, static_cast<int>(i), size.width,
                                     size.height, level)
            ->Unit(benchmark::kMillisecond)
            ->MeasureProcessCPUTime();
      }
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  // One core: stay on the one the program started on.
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(sched_getcpu(), &one);
  sched_setaffinity(0, sizeof one, &one);

  registerAll();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
