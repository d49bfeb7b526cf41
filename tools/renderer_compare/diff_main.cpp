// renderer_diff: compares the pictures of two renderers screen by screen.
//
//   renderer_diff FIRST_DIR SECOND_DIR OUT_DIR
//
// For every FIRST_DIR/NAME.png with a SECOND_DIR/NAME.png: one row with the
// largest area where the two differ and the structures (edges, lines,
// icons) found in one and missing in the other, and OUT_DIR/NAME-diff.png,
// which shows them (see picture_difference.h). Fails (status 1) when a
// structure is missing in either.
#include "tools/renderer_compare/picture_difference.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <cstdio>

namespace {

QString describe(const QRect& r) {
  if (r.isEmpty()) return QStringLiteral("-");
  return QStringLiteral("%1x%2 at %3,%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

QString describe(int count, const picture_difference::Patch& largest) {
  if (count == 0) return QStringLiteral("none");
  return QStringLiteral("%1, largest %2").arg(count).arg(describe(largest.bounds));
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  if (argc != 4) {
    std::fprintf(stderr, "usage: renderer_diff FIRST_DIR SECOND_DIR OUT_DIR\n");
    return 2;
  }
  const QDir first(QString::fromLocal8Bit(argv[1]));
  const QDir second(QString::fromLocal8Bit(argv[2]));
  const QString out = QString::fromLocal8Bit(argv[3]);
  QDir().mkpath(out);

  std::printf("%-12s %-34s %-34s %s\n", "screen", "largest difference (pixels)",
              qPrintable("only in " + first.dirName()), qPrintable("only in " + second.dirName()));
  int failed = 0;
  int compared = 0;
  for (const QFileInfo& file : first.entryInfoList({"*.png"}, QDir::Files, QDir::Name)) {
    const QImage a(file.filePath());
    const QImage b(second.filePath(file.fileName()));
    if (b.isNull()) continue;
    if (a.size() != b.size()) {
      std::printf("%-12s the pictures differ in size\n", qPrintable(file.baseName()));
      ++failed;
      continue;
    }
    ++compared;
    const picture_difference::Report report = picture_difference::compare(a, b);
    report.overlay.save(out + '/' + file.baseName() + "-diff.png");
    const QString largest = QStringLiteral("%1 (%2)")
                                .arg(describe(report.largestDifference.bounds))
                                .arg(report.largestDifference.pixels);
    std::printf("%-12s %-34s %-34s %s%s\n", qPrintable(file.baseName()), qPrintable(largest),
                qPrintable(describe(report.structuresOnlyInFirst, report.onlyInFirst)),
                qPrintable(describe(report.structuresOnlyInSecond, report.onlyInSecond)),
                report.structureMissing() ? "   MISSING" : "");
    if (report.structureMissing()) ++failed;
  }
  if (compared == 0) {
    std::fprintf(stderr, "no pictures to compare\n");
    return 2;
  }
  return failed > 0 ? 1 : 0;
}
