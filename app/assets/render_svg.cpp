// Renders an SVG file of ours to a square PNG at build time:
//   render_svg IN.svg OUT.png SIZE [CORNER]
// CORNER rounds the picture's corners with that radius, in output pixels,
// so that no mask is needed where it is shown.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc != 4 && argc != 5) {
    std::fprintf(stderr, "usage: render_svg IN.svg OUT.png SIZE [CORNER]\n");
    return 2;
  }
  QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
  if (!svg.isValid()) {
    std::fprintf(stderr, "render_svg: cannot read %s\n", argv[1]);
    return 1;
  }
  const int size = std::atoi(argv[3]);
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  if (argc == 5) {
    const double corner = std::atof(argv[4]);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(0, 0, size, size), corner, corner);
    painter.setClipPath(outline);
  }
  svg.render(&painter);
  painter.end();
  if (!image.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
    std::fprintf(stderr, "render_svg: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
