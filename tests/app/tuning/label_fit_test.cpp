#include "label_fit.h"
#include "tuning_panel_rules.h"

#include "app/l10n/generated/app_localizations.h"

#include <QFontMetricsF>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

using labelFit::fitLabel;
using labelFit::words;

QFont bodyMedium(int pixelSize = 14) {
  QFont font(QStringLiteral("Noto Sans"));
  font.setPixelSize(pixelSize);
  return font;
}

double widthAt(const QString& text, int pixelSize) {
  return QFontMetricsF(bodyMedium(pixelSize)).horizontalAdvance(text.trimmed());
}

struct WordsCase {
  const char* text;
  QStringList expected;
};

TEST(LabelWords, BreakOnlyBetweenWords) {
  const WordsCase cases[] = {
      {"Pitch", {"Pitch"}},
      {"Filter Cutoff", {"Filter ", "Cutoff"}},
      {"Filter-Cutoff", {"Filter-", "Cutoff"}},
      {"Prof. de modulación", {"Prof. ", "de ", "modulación"}},
      {"Эл. почта", {"Эл. ", "почта"}},
      // A run of katakana is one word; Han characters stand alone.
      {"フィードバック", {"フィードバック"}},
      {"モジュレーション深度", {"モジュレーション", "深", "度"}},
      {"调制深度", {"调", "制", "深", "度"}},
      {"التغذية الراجعة", {"التغذية ", "الراجعة"}},
  };
  for (const WordsCase& c : cases) {
    EXPECT_EQ(words(QString::fromUtf8(c.text)), c.expected) << c.text;
  }
}

struct FitCase {
  const char* text;
  double width;
  int pixelSize;  // 0: smaller than the font's own, larger than the floor
  const char* lines;
};

TEST(LabelFit, KeepsTheSizeWhileWordsFitAndShrinksForAWideWord) {
  const FitCase cases[] = {
      {"Pitch", 84, 14, "Pitch"},
      {"Filter Cutoff", 60, 14, "Filter\nCutoff"},
      {"Modulationstiefe", 84, 0, "Modulationstiefe"},
      {"フィードバック", 84, 0, "フィードバック"},
      {"", 84, 14, ""},
  };
  for (const FitCase& c : cases) {
    const QString text = QString::fromUtf8(c.text);
    const labelFit::Fit fit = fitLabel(text, bodyMedium(), c.width);
    EXPECT_EQ(fit.text, QString::fromUtf8(c.lines)) << c.text;
    EXPECT_TRUE(fit.wordsFit) << c.text;
    if (c.pixelSize > 0) {
      EXPECT_EQ(fit.pixelSize, c.pixelSize) << c.text;
    } else {
      EXPECT_LT(fit.pixelSize, 14) << c.text;
      EXPECT_GE(fit.pixelSize, labelFit::floorPixelSize) << c.text;
      // The largest size that fits: one more pixel would not.
      EXPECT_LE(widthAt(text, fit.pixelSize), c.width - labelFit::slack) << c.text;
      EXPECT_GT(widthAt(text, fit.pixelSize + 1), c.width - labelFit::slack) << c.text;
    }
  }
}

TEST(LabelFit, AWordTooWideAtTheFloorBreaksOnceInTheMiddle) {
  // Latin halves carry a hyphen, kana ones none; the halves keep the
  // largest size at which they fit.
  const struct {
    const char* text;
    const char* lines;
  } cases[] = {
      {"Retroalimentación", "Retroali-\nmentación"},
      {"フィルターカットオフ", "フィルター\nカットオフ"},
  };
  for (const auto& c : cases) {
    const labelFit::Fit fit = fitLabel(QString::fromUtf8(c.text), bodyMedium(), 84);
    EXPECT_FALSE(fit.wordsFit) << c.text;
    EXPECT_EQ(fit.text, QString::fromUtf8(c.lines)) << c.text;
    EXPECT_EQ(fit.pixelSize, 14) << c.text;
  }
  // Even the halves too wide: broken where the column ends, at the floor.
  const QString text = QStringLiteral("Retroalimentaciónretroalimentación");
  const labelFit::Fit fit = fitLabel(text, bodyMedium(), 84);
  EXPECT_FALSE(fit.wordsFit);
  EXPECT_EQ(fit.pixelSize, labelFit::floorPixelSize);
  EXPECT_EQ(QString(fit.text).remove(QLatin1Char('\n')), text);
  for (const QString& line : fit.text.split(QLatin1Char('\n')))
    EXPECT_LE(widthAt(line, fit.pixelSize), 84 - labelFit::slack) << line.toStdString();
}

// The information dialogs' label column: as wide as the longer of the two
// labels needs at the body size, from 84 up to 40 % of the row; there both
// labels keep the body size on one line.
TEST(LabelColumn, FitsTheLongestLabelUpToALimit) {
  const struct {
    const char* code;
    double rowWidth;
    bool wider;  // wider than the narrowest column
    bool whole;  // both labels at the body size on one line
  } cases[] = {
      {"en", 420, false, true},
      {"de", 420, false, true},
      {"ru", 420, false, true},
      {"ja", 420, true, true},
      {"ar", 420, true, true},
      {"ja", 300, true, true},
      // Rows too narrow for the limit to pass 84: the labels are fitted to it.
      {"ja", 200, false, false},
      {"ar", 200, false, false},
  };
  for (const auto& c : cases) {
    const std::unique_ptr<AppLocalizations> texts =
        lookupAppLocalizations(QString::fromLatin1(c.code));
    const QStringList labels = {texts->websiteLabel(), texts->emailLabel()};
    const double column = labelFit::columnWidth(labels, bodyMedium(), c.rowWidth);
    const std::string where = std::string(c.code) + " in " + std::to_string(c.rowWidth);
    EXPECT_EQ(column, std::ceil(column)) << where;
    EXPECT_GE(column, labelFit::narrowestColumn) << where;
    EXPECT_LE(column, std::max(labelFit::narrowestColumn,
                               std::floor(c.rowWidth * labelFit::widestColumnShare)))
        << where;
    EXPECT_EQ(column > labelFit::narrowestColumn, c.wider) << where;
    bool whole = true;
    for (const QString& label : labels) {
      const labelFit::Fit fit = fitLabel(label, bodyMedium(), column);
      whole = whole && fit.pixelSize == 14 && !fit.text.contains(QLatin1Char('\n'));
    }
    EXPECT_EQ(whole, c.whole) << where;
  }
}

// Every label of the tuning panel and of the labelled values (84 wide) in
// every language: lines within the column, at the floor or above, broken
// only between words, except for the two words that are too wide even at
// the floor, which break once in the middle.
TEST(LabelFit, EveryLabelOfTheTenLanguagesFitsItsColumn) {
  const QStringList tooWide = {QStringLiteral("Retroalimentación"),
                               QStringLiteral("フィルターカットオフ")};
  for (const char* code : {"ar", "de", "en", "es", "fr", "it", "ja", "pt", "ru", "zh"}) {
    const std::unique_ptr<AppLocalizations> texts =
        lookupAppLocalizations(QString::fromLatin1(code));
    QStringList labels = {texts->emailLabel(), texts->websiteLabel()};
    for (const GlobalParamDef& def : tuningPanel::paramDefs())
      labels << tuningPanel::_paramLabel(*texts, def.key);
    for (const QString& label : labels) {
      const std::string where = std::string(code) + " " + label.toStdString();
      const labelFit::Fit fit = fitLabel(label, bodyMedium(), 84);
      EXPECT_EQ(fit.wordsFit, !tooWide.contains(label)) << where;
      EXPECT_GE(fit.pixelSize, labelFit::floorPixelSize) << where;
      const QStringList lines = fit.text.split(QLatin1Char('\n'));
      for (const QString& line : lines)
        EXPECT_LE(widthAt(line, fit.pixelSize), 84 - labelFit::slack) << where;
      if (!fit.wordsFit) {
        EXPECT_EQ(lines.size(), 2) << where;
        continue;
      }
      // Each line ends where a word ends.
      QList<qsizetype> wordEnds;
      qsizetype end = 0;
      for (const QString& word : words(label)) wordEnds << (end += word.size());
      qsizetype at = 0;
      for (const QString& line : lines) {
        ASSERT_EQ(label.mid(at, line.size()), line) << where;
        at += line.size();
        while (at < label.size() && label[at].isSpace()) ++at;
        EXPECT_TRUE(wordEnds.contains(at)) << where << " breaks inside a word at " << at;
      }
      EXPECT_EQ(at, label.size()) << where;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
