// The waveform strip's picture and its repaint rule.
#include "app/src/controls/visualizers/waveform_painter.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>

namespace {

constexpr QRgb cyan = 0xFF00BCD4;

QImage paintStrip(const WaveformPainter& painter, int width, int height) {
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  painter.paint(p, QSizeF(width, height));
  return image;
}

WaveformPainter strip(QList<float> samples, bool playing) {
  return WaveformPainter{std::make_shared<const QList<float>>(std::move(samples)), playing,
                         QColor::fromRgba(cyan)};
}

// The most opaque pixel of a column, unpremultiplied.
QRgb strongest(const QImage& image, int x) {
  QRgb best = 0;
  for (int y = 0; y < image.height(); ++y)
    if (qAlpha(image.pixel(x, y)) > qAlpha(best)) best = image.pixel(x, y);
  return qUnpremultiply(best);
}

void expectColour(QRgb actual, QRgb expected) {
  EXPECT_EQ(qAlpha(actual), qAlpha(expected));
  EXPECT_NEAR(qRed(actual), qRed(expected), 1);
  EXPECT_NEAR(qGreen(actual), qGreen(expected), 1);
  EXPECT_NEAR(qBlue(actual), qBlue(expected), 1);
}

}  // namespace

TEST(WaveformPainter, WithoutSamplesDrawsOnlyAFaintCentreLine) {
  // An odd height puts the one-pixel line on one pixel row.
  const QImage image = paintStrip(strip({}, true), 64, 81);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (y == 40) {
        ASSERT_EQ(qUnpremultiply(image.pixel(x, y)), qRgba(255, 255, 255, 26)) << x;
      } else {
        ASSERT_EQ(image.pixel(x, y), 0u) << x << "," << y;
      }
    }
  }
}

TEST(WaveformPainter, DrawsTheWaveInFullColourWhilePlayingAndDimmedWhilePaused) {
  // Samples of 0.5 lie at h/2 − 0.5·(h/2)·0.8 = 60 for a height of 200.
  const QList<float> half(128, 0.5f);
  const QImage playing = paintStrip(strip(half, true), 200, 200);
  const QImage paused = paintStrip(strip(half, false), 200, 200);
  expectColour(strongest(playing, 100), cyan);
  expectColour(strongest(paused, 100), qRgba(0x00, 0xBC, 0xD4, 77));
  EXPECT_EQ(qAlpha(playing.pixel(100, 59)), 255);
  EXPECT_EQ(qAlpha(playing.pixel(100, 60)), 255);
  EXPECT_EQ(qAlpha(playing.pixel(100, 57)), 0);
  EXPECT_EQ(qAlpha(playing.pixel(100, 62)), 0);
}

TEST(WaveformPainter, UsesSamplesUnclampedAcrossTheFullWidth) {
  // From 1 at the left edge (a tenth of the height below the top) to 1.5 at
  // the right edge (above the top, cut off); the centre line lies on rows 99
  // and 100.
  const QImage image = paintStrip(strip({1.0f, 1.25f, 1.5f}, true), 101, 200);
  EXPECT_GT(qAlpha(image.pixel(0, 20)), 100);
  EXPECT_EQ(qAlpha(image.pixel(0, 30)), 0);
  for (int y = 0; y < 99; ++y) EXPECT_EQ(qAlpha(image.pixel(100, y)), 0) << y;
}

TEST(WaveformPainter, RepaintsForANewSampleArrayOrPlayingFlagButNotForAColour) {
  const auto samples = std::make_shared<const QList<float>>(QList<float>{0.1f, 0.2f});
  const auto sameValues = std::make_shared<const QList<float>>(*samples);
  const WaveformPainter old{samples, true, QColor::fromRgba(cyan)};
  EXPECT_FALSE((WaveformPainter{samples, true, QColor::fromRgba(cyan)}.shouldRepaint(old)));
  EXPECT_FALSE((WaveformPainter{samples, true, QColor(Qt::red)}.shouldRepaint(old)));
  EXPECT_TRUE((WaveformPainter{sameValues, true, QColor::fromRgba(cyan)}.shouldRepaint(old)));
  EXPECT_TRUE((WaveformPainter{samples, false, QColor::fromRgba(cyan)}.shouldRepaint(old)));
}
