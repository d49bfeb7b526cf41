#include "arc_rendering.h"

#include <QTransform>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The progress indicator's size in the recording dialog, on a plain and on
// a doubled screen.
struct ArcCase {
  int pixels;
  double strokeWidth;
};

class ArcRenderingTest : public ::testing::TestWithParam<ArcCase> {};

double coverage(const QImage& image) {
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  double sum = 0;
  for (int y = 0; y < argb.height(); ++y)
    for (int x = 0; x < argb.width(); ++x) sum += qAlpha(argb.pixel(x, y)) / 255.0;
  return sum;
}

// Turned to any angle, the arc covers as much as at any other (no thinner
// or thicker turns, no stray pixels) and about as much as a stroke of its
// length and width (antialiased edges cover a little less).
TEST_P(ArcRenderingTest, SameThicknessAtEveryAngle) {
  const ArcCase& c = GetParam();
  const QSize size(c.pixels, c.pixels);
  const double radius = (c.pixels - c.strokeWidth) / 2;
  const double stroke = (M_PI * radius * arcs::sweepDegrees / 180) * c.strokeWidth +
                        M_PI * c.strokeWidth * c.strokeWidth / 4;
  const double atNoTurn = coverage(arcs::renderArc(size, c.strokeWidth, Qt::white, 0));
  EXPECT_NEAR(atNoTurn, stroke, stroke * 0.05);
  for (double angle = 0; angle < 360; angle += 7.5) {
    const QImage image = arcs::renderArc(size, c.strokeWidth, Qt::white, angle);
    EXPECT_NEAR(coverage(image), atNoTurn, atNoTurn * 0.02) << "at " << angle << " degrees";
  }
}

// A quarter turn draws the picture of no turn, turned a quarter: the
// edges do not step differently as the arc turns.
TEST_P(ArcRenderingTest, AQuarterTurnIsTheSamePictureTurned) {
  const ArcCase& c = GetParam();
  const QSize size(c.pixels, c.pixels);
  for (double angle : {0.0, 20.0, 45.0, 66.0}) {
    const QImage turned = arcs::renderArc(size, c.strokeWidth, Qt::white, angle + 90)
                              .convertToFormat(QImage::Format_ARGB32);
    const QImage rotated = arcs::renderArc(size, c.strokeWidth, Qt::white, angle)
                               .transformed(QTransform().rotate(90))
                               .convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(rotated.size(), turned.size());
    int worst = 0;
    for (int y = 0; y < size.height(); ++y)
      for (int x = 0; x < size.width(); ++x)
        worst = std::max(worst, std::abs(qAlpha(turned.pixel(x, y)) - qAlpha(rotated.pixel(x, y))));
    EXPECT_LE(worst, 24) << "at " << angle << " degrees";
  }
}

// Where the stroke is whole it is fully covered, and its colour is the one given.
TEST(ArcRendering, OpaqueStrokeInTheGivenColour) {
  const QColor colour(0xD0, 0xBC, 0xFF);
  const QImage image =
      arcs::renderArc(QSize(48, 48), 4, colour, 0).convertToFormat(QImage::Format_ARGB32);
  // At nine o'clock, half way along the stroke's width.
  const QRgb pixel = image.pixel(2, 24);
  EXPECT_EQ(qAlpha(pixel), 255);
  EXPECT_EQ(QColor(pixel).rgb(), colour.rgb());
  // The gap of the last quarter, between nine and twelve o'clock.
  EXPECT_EQ(qAlpha(image.pixel(10, 10)), 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ArcRenderingTest,
                         ::testing::Values(ArcCase{20, 2}, ArcCase{40, 4}, ArcCase{48, 4}));

}  // namespace
