// The fills the canvas does without QPainter against QPainter's own, and
// the region the canvas reports as drawn, which is all a frame clears before
// it is painted again.
#include "app/src/visuals/build_schemes.h"
#include "app/src/visuals/premultiplied_blend.h"
#include "app/src/visuals/visual_canvas.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

QImage blank(int width, int height) {
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

// The largest difference of any channel of any pixel.
int largestDifference(const QImage& a, const QImage& b) {
  int largest = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y);
      const QRgb q = b.pixel(x, y);
      largest = std::max({largest, std::abs(qAlpha(p) - qAlpha(q)), std::abs(qRed(p) - qRed(q)),
                          std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
    }
  return largest;
}

QList<float> testWave() {
  QList<float> samples(256);
  for (int i = 0; i < 256; ++i) samples[i] = static_cast<float>(0.8 * std::sin(i * 0.19));
  return samples;
}

}  // namespace

// A disc with a radial gradient, over a background that shows the blend, at
// two pixel ratios, with the gradient centred on the disc and off it, and
// reaching beyond the disc or not.
TEST(OwnFills, RadialDiscLooksLikeQPaintersOwn) {
  struct Case {
    QPointF centre;
    double radius;
    QPointF gradientCentre;
    double gradientRadius;
    double ratio;
  };
  const Case cases[] = {
      {{100, 80}, 60, {100, 80}, 60, 1.0},
      {{100, 80}, 60, {100, 80}, 60, 2.0},
      {{90.3, 70.6}, 45.2, {90.3, 70.6}, 45.2, 1.0},
      {{100, 80}, 50, {110, 70}, 80, 1.0},
      {{10, 10}, 70, {10, 10}, 70, 1.0},
      {{100, 80}, 0.4, {100, 80}, 0.4, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "radius " << c.radius << " ratio " << c.ratio);
    QRadialGradient gradient(c.gradientCentre, c.gradientRadius);
    gradient.setColorAt(0.0, QColor::fromRgba(0xC07C4DFF));
    gradient.setColorAt(0.55, QColor::fromRgba(0x0F4DD0E1));
    gradient.setColorAt(1.0, QColor::fromRgba(0x00000000));
    const int width = static_cast<int>(200 * c.ratio);
    const int height = static_cast<int>(160 * c.ratio);
    QImage ours = blank(width, height);
    ours.fill(QColor::fromRgba(0x80203040));
    QImage theirs = ours;
    ours.setDevicePixelRatio(c.ratio);
    theirs.setDevicePixelRatio(c.ratio);

    VisualCanvas canvas;
    canvas.begin(&ours);
    VisualPaint paint;
    paint.brush = QBrush(gradient);
    canvas.drawCircle(c.centre, c.radius, paint);
    canvas.end();
    {
      QPainter painter(&theirs);
      painter.setRenderHint(QPainter::Antialiasing);
      painter.setPen(Qt::NoPen);
      painter.setBrush(gradient);
      painter.drawEllipse(c.centre, c.radius, c.radius);
    }
    // Inside, the colours agree to the rounding; the antialiased rim may
    // differ a little more.
    EXPECT_LE(largestDifference(ours, theirs), 4);
  }
}

TEST(OwnFills, BlendOverIsQPaintersSourceOver) {
  // Every alpha over an opaque and a translucent target, and a row whose
  // length is no multiple of the four pixels done at once.
  QImage source = blank(257, 2);
  for (int x = 0; x < 257; ++x) {
    const int alpha = x % 256;
    source.setPixel(x, 0, qPremultiply(qRgba(255, 128, 30, alpha)));
    source.setPixel(x, 1, qPremultiply(qRgba(10, 200, 250, alpha)));
  }
  for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
    QImage target(257, 2, format);
    target.fill(format == QImage::Format_RGB32 ? QColor(20, 90, 160) : QColor(20, 90, 160, 100));
    QImage expected = target;
    {
      QPainter painter(&expected);
      painter.drawImage(0, 0, source);
    }
    for (int y = 0; y < 2; ++y)
      blendOver(reinterpret_cast<std::uint32_t*>(target.scanLine(y)),
                reinterpret_cast<const std::uint32_t*>(source.constScanLine(y)), 257);
    EXPECT_LE(largestDifference(target, expected), 1) << format;
    if (format == QImage::Format_RGB32) {
      EXPECT_EQ(qAlpha(target.pixel(128, 0)), 255);
    }
  }
}

// Frames painted one after another onto one image, clearing only what the
// canvas said the frame before drew, equal frames painted on a clean image:
// for every scheme, playing and paused, at two pixel ratios.
TEST(OwnFills, ClearingWhatWasDrawnLeavesNoTrace) {
  for (const double ratio : {1.0, 2.0}) {
    for (const bool playing : {true, false}) {
      auto reused = buildSchemes();
      auto fresh = buildSchemes();
      const QSize pixels(static_cast<int>(300 * ratio), static_cast<int>(200 * ratio));
      QImage kept = blank(pixels.width(), pixels.height());
      kept.setDevicePixelRatio(ratio);
      for (size_t i = 0; i < reused.size(); ++i) {
        SCOPED_TRACE(testing::Message() << reused[i]->id().toStdString() << " ratio " << ratio
                                        << (playing ? " playing" : " paused"));
        VisualCanvas keptCanvas;
        VisualCanvas freshCanvas;
        QRect drawn = kept.rect();
        for (int frame = 0; frame < 12; ++frame) {
          VisualData data;
          data.waveform = testWave();
          data.level = 0.5 + 0.5 * std::sin(frame * 0.7);
          data.playing = playing;
          data.time = 0.5 + frame * 0.25;
          for (int y = drawn.top(); y <= drawn.bottom(); ++y)
            std::fill_n(reinterpret_cast<std::uint32_t*>(kept.scanLine(y)) + drawn.left(),
                        drawn.width(), 0u);
          keptCanvas.begin(&kept);
          reused[i]->paint(keptCanvas, QSizeF(300, 200), data);
          drawn = keptCanvas.drawn();
          keptCanvas.end();

          QImage clean = blank(pixels.width(), pixels.height());
          clean.setDevicePixelRatio(ratio);
          freshCanvas.begin(&clean);
          fresh[i]->paint(freshCanvas, QSizeF(300, 200), data);
          freshCanvas.end();
          ASSERT_EQ(kept, clean) << "frame " << frame;
        }
      }
    }
  }
}
