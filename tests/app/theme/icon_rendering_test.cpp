/*
 * Renders the packaged SVG icons offscreen and checks that icons::renderIcon tints each one to a
 * single colour with antialiased edges. It also checks that every icon name in Icons.qml resolves
 * through icons::rendererFor, and that a missing or non-SVG resource yields no renderer. main
 * picks the offscreen platform before creating QGuiApplication, so the tests need no display.
 */
#include "icon_rendering.h"

#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSvgRenderer>

#include <gtest/gtest.h>

namespace {

struct IconCase {
  const char* file;
  QColor color;
};

class IconRenderingTest : public ::testing::TestWithParam<IconCase> {};

// Every pixel of a rendered icon is the one colour at some coverage: no
// coloured fringes, and the edges antialiased rather than cut.
TEST_P(IconRenderingTest, OneColourWithGrayscaleCoverage) {
  const IconCase& c = GetParam();
  QSvgRenderer* renderer = icons::rendererFor(QString::fromLatin1(c.file));
  ASSERT_NE(renderer, nullptr) << c.file;
  const QImage image =
      icons::renderIcon(*renderer, QSize(104, 104), c.color).convertToFormat(QImage::Format_ARGB32);
  int covered = 0, partial = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      if (qAlpha(pixel) == 0) continue;
      ++covered;
      // A pixel counts as partial when it is fainter than the colour's own alpha, which is 179 for
      // the white play icon, not 255.
      if (qAlpha(pixel) < qRound(255 * c.color.alphaF())) ++partial;
      // Premultiplied storage rounds the colour of faint pixels.
      const int tolerance = 1 + (255 + qAlpha(pixel) - 1) / qAlpha(pixel);
      ASSERT_LE(qAbs(qRed(pixel) - c.color.red()), tolerance) << c.file << " at " << x << "," << y;
      ASSERT_LE(qAbs(qGreen(pixel) - c.color.green()), tolerance)
          << c.file << " at " << x << "," << y;
      ASSERT_LE(qAbs(qBlue(pixel) - c.color.blue()), tolerance)
          << c.file << " at " << x << "," << y;
      // No pixel may be more opaque than the given colour, allowing one step for rounding: at most
      // 180 for alpha 179.
      ASSERT_LE(qAlpha(pixel), qRound(255 * c.color.alphaF()) + 1);
    }
  }
  // Out of 104 × 104 = 10816 pixels, more than 500 must be covered and more than 20 must be
  // partial.
  EXPECT_GT(covered, 500) << c.file;
  EXPECT_GT(partial, 20) << c.file << ": edges are antialiased";
}

INSTANTIATE_TEST_SUITE_P(
    Icons, IconRenderingTest,
    ::testing::Values(IconCase{":/Murmel/icons/round/play_arrow.svg", QColor(255, 255, 255, 179)},
                      IconCase{":/Murmel/icons/outlined/palette.svg", QColor(0xC2, 0xC1, 0xFF)},
                      IconCase{":/Murmel/icons/filled/fiber_manual_record.svg",
                               QColor(0xF4, 0x43, 0x36)}));

// Every name in the Icons singleton is a file the module carries.
TEST(IconRendering, EveryIconNameIsAPackagedFile) {
  QFile source(QStringLiteral(":/Murmel/Icons.qml"));
  ASSERT_TRUE(source.open(QIODevice::ReadOnly));
  // Only lower-case paths with underscores, in the form folder/name, are matched; a property
  // written any other way is not checked.
  const QRegularExpression name(
      QStringLiteral(R"re(readonly property string (\w+): "([a-z_]+/[a-z_]+)")re"));
  int names = 0;
  for (auto match = name.globalMatch(QString::fromUtf8(source.readAll())); match.hasNext();
       ++names) {
    const QRegularExpressionMatch icon = match.next();
    EXPECT_NE(icons::rendererFor(QStringLiteral(":/Murmel/icons/%1.svg").arg(icon.captured(2))),
              nullptr)
        << icon.captured(1).toStdString() << " → " << icon.captured(2).toStdString();
  }
  // At least 20 matches are required, so a layout change in Icons.qml that the pattern no longer
  // finds fails here instead of passing with nothing checked.
  EXPECT_GE(names, 20);
}

TEST(IconRendering, UnreadableFilesHaveNoRenderer) {
  EXPECT_EQ(icons::rendererFor(QStringLiteral(":/Murmel/icons/outlined/no_such_icon.svg")),
            nullptr);
  // A PNG path also yields no renderer.
  EXPECT_EQ(icons::rendererFor(QStringLiteral(":/Murmel/assets/app_icon.png")), nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  // The platform plugin is chosen when QGuiApplication is constructed, so this must be set first.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
