// Paints one frame of every visual scheme into <folder>/<id>.png.
//
//   render_schemes FOLDER [--size 1280x800] [--time 12] [--level 0.6]
//                  [--paused] [--empty] [--warmup 2] [--ratio 1]
//                  [--background #1a1a2e | --background none]
#include "app/src/visuals/build_schemes.h"
#include "app/src/visuals/visual_canvas.h"
#include "app/src/visuals/visual_data.h"
#include "tools/render_schemes/sample_waveform.h"

#include <QColor>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTextStream>

#include <cmath>

namespace {

// Writes the message to stderr and returns 2, the exit status for every bad argument and every
// failed write.
int fail(const QString& message) {
  QTextStream(stderr) << message << '\n';
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCommandLineParser parser;
  parser.setApplicationDescription("Paints one frame of every visual scheme as <folder>/<id>.png.");
  parser.addHelpOption();
  parser.addPositionalArgument("folder", "Where the pictures go.");
  const QCommandLineOption sizeOption("size", "Logical size, WIDTHxHEIGHT.", "size", "1280x800");
  const QCommandLineOption timeOption("time", "Seconds since the visualizer started.", "seconds",
                                      "12");
  const QCommandLineOption levelOption("level", "Output level, 0 to 1.", "level", "0.6");
  const QCommandLineOption pausedOption("paused", "The sound is paused.");
  const QCommandLineOption emptyOption("empty", "No waveform (the engine is not ready).");
  const QCommandLineOption warmupOption(
      "warmup", "Seconds of 60 Hz frames painted before the one written (moving schemes).",
      "seconds", "0");
  const QCommandLineOption ratioOption("ratio", "Device pixels per logical pixel.", "ratio", "1");
  const QCommandLineOption backgroundOption(
      "background", "Colour under the picture, or none to keep it transparent.", "colour",
      "#1a1a2e");
  parser.addOptions({sizeOption, timeOption, levelOption, pausedOption, emptyOption, warmupOption,
                     ratioOption, backgroundOption});
  parser.process(app);

  // Exactly one positional argument is accepted: the output folder.
  if (parser.positionalArguments().size() != 1) return fail("Give one output folder.");
  const QString folder = parser.positionalArguments().first();
  // The anchored pattern accepts only two runs of digits around an x, so a size can never be
  // negative.
  const QRegularExpressionMatch size =
      QRegularExpression("^(\\d+)x(\\d+)$").match(parser.value(sizeOption));
  if (!size.hasMatch()) return fail("The size reads WIDTHxHEIGHT, for example 1280x800.");
  const int width = size.captured(1).toInt();
  const int height = size.captured(2).toInt();
  bool ok = true;
  const double time = parser.value(timeOption).toDouble(&ok);
  if (!ok) return fail("The time is a number of seconds.");
  const double level = parser.value(levelOption).toDouble(&ok);
  if (!ok) return fail("The level is a number.");
  const double warmup = parser.value(warmupOption).toDouble(&ok);
  if (!ok || warmup < 0) return fail("The warm-up is a number of seconds, 0 or more.");
  const double ratio = parser.value(ratioOption).toDouble(&ok);
  if (!ok || ratio <= 0) return fail("The ratio is a positive number.");
  const QString background = parser.value(backgroundOption);
  // The word none is checked first, because it is not a colour name.
  if (background != "none" && !QColor::isValidColorName(background))
    return fail("The background is a colour name such as #1a1a2e, or none.");
  // mkpath also succeeds when the folder already exists.
  if (!QDir().mkpath(folder)) return fail("Cannot create " + folder);

  VisualData data;
  data.waveform = parser.isSet(emptyOption) ? QList<float>() : sampleWaveform();
  data.level = level;
  data.playing = !parser.isSet(pausedOption);

  VisualCanvas canvas;
  // The image is sized in device pixels, so 1280x800 at ratio 1.5 gives 1920x1200; the device
  // pixel ratio lets each scheme keep painting in logical units.
  QImage frame(static_cast<int>(std::lround(width * ratio)),
               static_cast<int>(std::lround(height * ratio)), QImage::Format_ARGB32_Premultiplied);
  frame.setDevicePixelRatio(ratio);
  for (const auto& scheme : buildSchemes()) {
    // Warm-up frames run in 60 Hz steps from time minus warmup, but never before 0, up to just
    // under time. With time 12 and warmup 2, about 120 frames are painted from 10 s on. They are
    // discarded, so they matter only for schemes that carry state from one paint to the next. With
    // warmup 0 the loop does not run.
    for (double t = std::max(0.0, time - warmup); t < time; t += 1.0 / 60.0) {
      // The frame is cleared every time, so nothing from the previous paint or scheme shows
      // through.
      frame.fill(Qt::transparent);
      canvas.begin(&frame);
      data.time = t;
      scheme->paint(canvas, QSizeF(width, height), data);
      canvas.end();
    }
    // Only this frame, painted at exactly time, is written.
    frame.fill(Qt::transparent);
    canvas.begin(&frame);
    data.time = time;
    scheme->paint(canvas, QSizeF(width, height), data);
    canvas.end();

    // With none, the premultiplied ARGB frame is saved as it is and keeps its transparency.
    // Otherwise the frame is drawn over an RGB32 image filled with the background colour.
    QImage picture = frame;
    if (background != "none") {
      picture = QImage(frame.size(), QImage::Format_RGB32);
      picture.fill(QColor(background));
      QPainter painter(&picture);
      painter.drawImage(QPoint(0, 0), frame);
    }
    const QString path = QDir(folder).filePath(scheme->id() + ".png");
    // The first failed write ends the run; pictures already written stay in the folder.
    if (!picture.save(path)) return fail("Cannot write " + path);
    // Each written path is printed on stdout, one per line.
    QTextStream(stdout) << path << '\n';
  }
  return 0;
}
