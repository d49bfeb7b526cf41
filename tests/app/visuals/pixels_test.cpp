// Pictures where they show a fault: the soft edge against a true Gaussian,
// the fixed colours and opacities of a few shapes, and the rules that hold
// for every scheme (nothing for an empty size, paused looks like level 0).
#include "app/src/visuals/build_schemes.h"
#include "app/src/visuals/visual_canvas.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cmath>

namespace {

QImage blank(int width, int height) {
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

QImage paintScheme(VisualScheme& scheme, int width, int height, const VisualData& data) {
  QImage image = blank(width, height);
  VisualCanvas canvas;
  canvas.begin(&image);
  scheme.paint(canvas, QSizeF(width, height), data);
  canvas.end();
  return image;
}

QList<float> testWave() {
  QList<float> samples(256);
  for (int i = 0; i < 256; ++i) samples[i] = static_cast<float>(0.8 * std::sin(i * 0.19));
  return samples;
}

double gaussianCdf(double x) {
  return 0.5 * std::erfc(-x / std::sqrt(2.0));
}

}  // namespace

// A long vertical band through the soft edge has, across it, the profile of
// a box convolved with a Gaussian of that σ, and keeps its total coverage.
TEST(SoftEdge, BlursWithAGaussianOfTheGivenSigma) {
  for (const double sigma : {0.4, 1.0, 3.0, 8.0}) {
    for (const double ratio : {1.0, 2.0}) {
      SCOPED_TRACE(testing::Message() << "sigma " << sigma << " ratio " << ratio);
      QImage image = blank(static_cast<int>(160 * ratio), static_cast<int>(120 * ratio));
      image.setDevicePixelRatio(ratio);
      VisualCanvas canvas;
      canvas.begin(&image);
      VisualPaint paint;
      paint.brush = QBrush(QColor(255, 255, 255));
      paint.strokeWidth = 6.0;
      paint.cap = Qt::RoundCap;
      paint.softEdge = sigma;
      canvas.drawLine(QPointF(80, -200), QPointF(80, 300), paint);
      canvas.end();
      const int row = static_cast<int>(60 * ratio);
      double total = 0.0;
      for (int x = 0; x < image.width(); ++x) {
        const int alpha = qAlpha(image.pixel(x, row));
        total += alpha;
        // Below a pixel the exact profile is a matter of sampling; beyond
        // the neighbours of the edge nothing may arrive.
        const double centre = (x + 0.5) / ratio - 80.0;  // logical offset of the pixel centre
        if (sigma * ratio < 1.0) {
          if (std::abs(centre) > 3.0 + 1.5 / ratio) {
            EXPECT_LE(alpha, 1) << "x " << x;
          }
          continue;
        }
        const double expected =
            255.0 * (gaussianCdf((centre + 3.0) / sigma) - gaussianCdf((centre - 3.0) / sigma));
        EXPECT_NEAR(alpha, expected, 5.0) << "x " << x;
      }
      EXPECT_NEAR(total / ratio, 255.0 * 6.0, 255.0 * 0.05);
    }
  }
}

TEST(SoftEdge, KeepsTheColourAndFullOpacityInsideALargeDisc) {
  QImage image = blank(200, 200);
  VisualCanvas canvas;
  canvas.begin(&image);
  VisualPaint paint;
  paint.brush = QBrush(QColor::fromRgba(0x80FF80AB));
  paint.softEdge = 4.0;
  canvas.drawCircle(QPointF(100, 100), 60, paint);
  canvas.end();
  const QRgb centre = qUnpremultiply(image.pixel(100, 100));
  EXPECT_EQ(qAlpha(centre), 0x80);
  EXPECT_NEAR(qRed(centre), 0xFF, 2);
  EXPECT_NEAR(qGreen(centre), 0x80, 2);
  EXPECT_NEAR(qBlue(centre), 0xAB, 2);
  // At the outline (between pixels 159 and 160) a little less than half the
  // coverage remains, as the disc curves away; 3σ out almost nothing.
  EXPECT_NEAR((qAlpha(image.pixel(159, 100)) + qAlpha(image.pixel(160, 100))) / 2.0, 0.487 * 0x80,
              3);
  EXPECT_LE(qAlpha(image.pixel(173, 100)), 1);
  EXPECT_EQ(image.pixel(0, 0), 0u);
}

TEST(Schemes, DrawNothingForAnEmptySize) {
  for (const QSizeF size : {QSizeF(0, 40), QSizeF(40, 0), QSizeF(-10, 40)}) {
    auto schemes = buildSchemes();
    for (auto& scheme : schemes) {
      QImage image = blank(40, 40);
      VisualCanvas canvas;
      canvas.begin(&image);
      VisualData data;
      data.waveform = testWave();
      data.level = 1.0;
      data.playing = true;
      data.time = 3.0;
      scheme->paint(canvas, size, data);
      canvas.end();
      EXPECT_EQ(image, blank(40, 40)) << scheme->id().toStdString();
    }
  }
}

TEST(Schemes, PausedLookLikeLevelZeroWhateverTheLevel) {
  auto paused = buildSchemes();
  auto silent = buildSchemes();
  auto loud = buildSchemes();
  for (size_t i = 0; i < paused.size(); ++i) {
    SCOPED_TRACE(paused[i]->id().toStdString());
    VisualData data;
    data.waveform = testWave();
    data.time = 0.05;
    data.level = 0.9;
    data.playing = false;
    const QImage pausedImage = paintScheme(*paused[i], 320, 200, data);
    data.playing = true;
    const QImage loudImage = paintScheme(*loud[i], 320, 200, data);
    data.level = 0.0;
    const QImage silentImage = paintScheme(*silent[i], 320, 200, data);
    EXPECT_EQ(pausedImage, silentImage);
    EXPECT_NE(pausedImage, loudImage);
  }
}

// The first ripple at t = 0 is a cyan circle of radius 0.06·s at level 1,
// opacity 0.4212, width 4.5 and soft edge 3: its peak keeps the share of the
// Gaussian that falls on the stroke.
TEST(Schemes, RippleRingHasItsColourAndBlurredPeakOpacity) {
  auto schemes = buildSchemes();
  VisualData data;
  data.level = 1.0;
  data.playing = true;
  const QImage image = paintScheme(*schemes[3], 400, 400, data);
  int peakX = 0;
  int peak = 0;
  for (int x = 200; x < 250; ++x) {
    if (qAlpha(image.pixel(x, 180)) > peak) {
      peak = qAlpha(image.pixel(x, 180));
      peakX = x;
    }
  }
  const double nominal = 107.0;  // 0.4212·255
  EXPECT_NEAR(peak, nominal * std::erf(2.25 / (3.0 * std::sqrt(2.0))), 4.0);
  EXPECT_NEAR(peakX, 224, 1);
  const QColor colour = QColor::fromRgba(qUnpremultiply(image.pixel(peakX, 180)));
  EXPECT_NEAR(colour.red(), 0x4D, 4);
  EXPECT_NEAR(colour.green(), 0xD0, 4);
  EXPECT_NEAR(colour.blue(), 0xE1, 4);
  EXPECT_EQ(image.pixel(200, 180), 0u) << "nothing in the middle of the first ring";
}

// The nebula's core over its halo at the centre (w/2, 0.42·h), paused:
// lavender at alpha 92 over violet at alpha 49.
TEST(Schemes, NebulaCentreIsTheCoreOverTheHalo) {
  auto schemes = buildSchemes();
  VisualData data;
  const QImage image = paintScheme(*schemes[1], 400, 300, data);
  const QRgb centre = image.pixel(200, 126);
  EXPECT_NEAR(qAlpha(centre), 123, 2);
  EXPECT_NEAR(qRed(centre), 80, 2);
  EXPECT_NEAR(qGreen(centre), 58, 2);
  EXPECT_NEAR(qBlue(centre), 123, 2);
}

// Each ribbon fades out towards the left and right edges of the window.
TEST(Schemes, AuroraFadesTowardsTheSides) {
  auto schemes = buildSchemes();
  VisualData data;
  data.waveform = testWave();
  data.level = 0.5;
  data.playing = true;
  data.time = 2.0;
  const QImage image = paintScheme(*schemes[0], 600, 400, data);
  int edge = 0;
  int middle = 0;
  for (int y = 0; y < 400; ++y) {
    edge = std::max({edge, qAlpha(image.pixel(0, y)), qAlpha(image.pixel(599, y))});
    middle = std::max(middle, qAlpha(image.pixel(300, y)));
  }
  EXPECT_LE(edge, 1);
  // At level 0.5 the peak opacity is 0.3276 (alpha 84); a 6.4 wide stroke
  // through a soft edge of 5.5 keeps about 0.44 of it.
  EXPECT_GT(middle, 25);
  EXPECT_LE(middle, 85);
}
