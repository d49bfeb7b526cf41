/*
 * Checks picture_difference::compare on synthetic pictures. Structures present in only one picture
 * must be counted, while a one-pixel shift or slightly lighter shading must count as nothing. The
 * largest differing area must be reported with its bounds, its pixel count and its marks on the
 * overlay. Pictures of different sizes must give a null overlay and no missing structure. Every
 * picture starts as a 200x120 RGB32 image filled with one surface colour, which a callback may
 * then paint on.
 */
#include "tools/renderer_compare/picture_difference.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <functional>

namespace {

using picture_difference::compare;

constexpr QRgb kSurface = 0xff2b2930;
constexpr QRgb kLine = 0xff49454f;

// With no callback the picture is the bare surface. The painter is destroyed at the end of the if
// block, so drawing is finished before the image is returned.
QImage picture(const std::function<void(QPainter&)>& draw = {}) {
  QImage image(200, 120, QImage::Format_RGB32);
  image.fill(kSurface);
  if (draw) {
    QPainter painter(&image);
    draw(painter);
  }
  return image;
}

// A dialog-like scene: a rounded box, a ring like an icon's and a chip's
// outline, which both renderers draw.
void scene(QPainter& painter) {
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0x4f, 0x37, 0x8b));
  painter.drawRoundedRect(QRectF(20, 20, 90, 40), 12, 12);
  painter.setPen(QPen(QColor(0xe6, 0xe0, 0xe9), 2));
  painter.drawEllipse(QRectF(30, 76, 24, 24));
  painter.setPen(QColor(0x93, 0x8f, 0x99));
  painter.setBrush(Qt::NoBrush);
  // The half-pixel offset puts the one-pixel-wide antialiased outline onto whole pixels.
  painter.drawRoundedRect(QRectF(130.5, 70.5, 50, 30), 8, 8);
}

TEST(PictureDifference, TellsMissingStructureFromRenderingNoise) {
  // onlyInFirst and onlyInSecond are the structure counts that compare is expected to find on each
  // side.
  struct Case {
    const char* what;
    std::function<void(QPainter&)> first;
    std::function<void(QPainter&)> second;
    int onlyInFirst;
    int onlyInSecond;
  };
  // A one-pixel-high line across 180 of the 200 columns, at row 64.
  const auto divider = [](QPainter& p) { p.fillRect(QRect(10, 64, 180, 1), QColor(kLine)); };
  // The comma operator in the lambdas paints the scene first and then the extra shape on top of
  // it.
  const Case cases[] = {
      {"the same picture", scene, scene, 0, 0},
      {"a divider drawn by the first only", [&](QPainter& p) { scene(p), divider(p); }, scene, 1,
       0},
      {"a divider drawn by the second only", scene, [&](QPainter& p) { scene(p), divider(p); }, 0,
       1},
      {"a divider one pixel lower", [&](QPainter& p) { scene(p), divider(p); },
       [](QPainter& p) { scene(p), p.fillRect(QRect(10, 65, 180, 1), QColor(kLine)); }, 0, 0},
      {"only stubs of a divider at its two ends", [&](QPainter& p) { scene(p), divider(p); },
       [](QPainter& p) {
         scene(p);
         // Only 3 pixels survive at each end, so the gap of 174 pixels between them is counted as
         // one structure missing from the second picture.
         p.fillRect(QRect(10, 64, 3, 1), QColor(kLine));
         p.fillRect(QRect(187, 64, 3, 1), QColor(kLine));
       },
       1, 0},
      {"a seam across a button",
       [](QPainter& p) { scene(p), p.fillRect(QRect(20, 41, 90, 1), QColor(0x14, 0x12, 0x18)); },
       scene, 1, 0},
      {"a chip outline cut off on its right", scene,
       [](QPainter& p) { scene(p), p.fillRect(QRect(176, 68, 10, 36), QColor(kSurface)); }, 1, 0},
      {"a box shaded a little lighter", scene,
       [](QPainter& p) {
         scene(p);
         p.setRenderHint(QPainter::Antialiasing);
         p.setPen(Qt::NoPen);
         p.setBrush(QColor(0x55, 0x3c, 0x92));
         p.drawRoundedRect(QRectF(20, 20, 90, 40), 12, 12);
       },
       0, 0},
      {"the whole scene one pixel to the right", scene,
       [](QPainter& p) { p.translate(1, 0), scene(p); }, 0, 0},
  };
  for (const Case& c : cases) {
    const auto report = compare(picture(c.first), picture(c.second));
    EXPECT_EQ(report.structuresOnlyInFirst, c.onlyInFirst) << c.what;
    EXPECT_EQ(report.structuresOnlyInSecond, c.onlyInSecond) << c.what;
    // structureMissing() must be true exactly when either count is positive.
    EXPECT_EQ(report.structureMissing(), c.onlyInFirst + c.onlyInSecond > 0) << c.what;
  }
}

TEST(PictureDifference, ReportsTheLargestDifferingAreaAndMarksIt) {
  // Two white patches differ from the bare surface: 4x4 (16 pixels) and 40x20 (800 pixels), so the
  // larger one is reported.
  const QImage first = picture([](QPainter& p) {
    p.fillRect(QRect(10, 10, 4, 4), Qt::white);
    p.fillRect(QRect(50, 30, 40, 20), Qt::white);
  });
  const auto report = compare(first, picture());
  EXPECT_EQ(report.largestDifference.bounds, QRect(50, 30, 40, 20));
  EXPECT_EQ(report.largestDifference.pixels, 40 * 20);
  // The overlay is as large as the compared pictures.
  ASSERT_EQ(report.overlay.size(), first.size());
  // The frame around the largest difference, two pixels out.
  EXPECT_EQ(report.overlay.pixel(48, 28), qRgb(255, 220, 0));
  // Edges only in the first are red.
  EXPECT_EQ(report.overlay.pixel(50, 30), qRgb(255, 40, 40));
}

TEST(PictureDifference, PicturesOfDifferentSizesAreNotCompared) {
  // Sizes 200x120 and 10x10 differ, so nothing is compared.
  const auto report = compare(picture(), QImage(10, 10, QImage::Format_RGB32));
  EXPECT_TRUE(report.overlay.isNull());
  EXPECT_FALSE(report.structureMissing());
}

}  // namespace
