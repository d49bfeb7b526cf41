// How texts with arguments are composed.
#include "l10n_test_support.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace {

// Each language keeps its own bracket style around the count. English uses ASCII parentheses,
// Chinese uses them with a space before, and Japanese uses full-width parentheses with no space.
TEST(Composition, FavoritesCountStandsBetweenTheLanguagesBrackets) {
  EXPECT_EQ(setFor("en")->favoritesTitle(0), QStringLiteral("Sound Snapshots (0)"));
  EXPECT_EQ(setFor("ja")->favoritesTitle(0), QStringLiteral("サウンドスナップショット（0）"));
  EXPECT_EQ(setFor("zh")->favoritesTitle(12), QStringLiteral("声音快照 (12)"));
}

// Whether a space separates number and unit differs by language. Arabic, Russian and Chinese put
// one in, while Japanese and the Latin-script languages attach the unit directly. So 600 becomes
// "600s" in English but "600 с" in Russian.
TEST(Composition, SecondsUnitFollowsEachLanguagesConvention) {
  const std::pair<const char*, const char*> expected[] = {
      {"ar", "600 ث"}, {"de", "600s"},  {"en", "600s"}, {"es", "600s"},  {"fr", "600s"},
      {"it", "600s"},  {"ja", "600秒"}, {"pt", "600s"}, {"ru", "600 с"}, {"zh", "600 秒"},
  };
  for (const auto& [code, text] : expected)
    EXPECT_EQ(setFor(code)->secondsUnit(600), QString::fromUtf8(text)) << code;
}

TEST(Composition, NumbersArePlainAsciiDigitsWhateverTheDefaultLocale) {
  // QLocale::setDefault changes process-wide state, so the default in force before the loop is
  // kept here and put back at the end. A failing EXPECT does not leave the test early, so the
  // restore still runs.
  const QLocale previous;
  // A locale-aware number formatter could bring group separators or non-ASCII digits under these
  // defaults. The expectations below, such as 1234567 with no separators, require plain digits in
  // every case.
  for (const char* defaultLocale : {"ar_EG", "de_DE", "fa_IR", "hi_IN"}) {
    QLocale::setDefault(QLocale(QString::fromLatin1(defaultLocale)));
    EXPECT_EQ(setFor("en")->recordedShareHint(600),
              QStringLiteral("Recorded 600s of audio — choose where to share"))
        << defaultLocale;
    EXPECT_EQ(setFor("en")->favoritesTitle(1234567), QStringLiteral("Sound Snapshots (1234567)"));
    EXPECT_EQ(setFor("ar")->startRecording(1234567), QStringLiteral("ابدأ تسجيل 1234567 ث"));
    EXPECT_EQ(setFor("de")->favoritesTitle(-5), QStringLiteral("Klang-Snapshots (-5)"));
    // The lowest 64-bit value is spelled as -9223372036854775807 - 1 because 9223372036854775808
    // alone does not fit a signed 64-bit literal. The expected text requires the minus sign and
    // all the digits to survive.
    EXPECT_EQ(setFor("en")->secondsUnit(-9223372036854775807LL - 1),
              QStringLiteral("-9223372036854775808s"));
  }
  QLocale::setDefault(previous);
}

TEST(Composition, TextArgumentsAreInsertedExactlyAsGiven) {
  const auto en = setFor("en");
  // Patterns of other formatting schemes must not be expanded, and
  // surrounding whitespace must survive.
  for (const QString& name :
       {QStringLiteral("%1 %2"), QStringLiteral("{name}"), QStringLiteral("  a\\b\"c  "),
        QStringLiteral("混合 «mixed» テキスト"), QStringLiteral("line\nbreak")}) {
    // Each check compares the whole string, so a trimmed, escaped or rewritten name fails as
    // surely as a misplaced one.
    EXPECT_EQ(en->schemeTooltip(name), QStringLiteral("Visual theme: ") + name);
    EXPECT_EQ(en->shareSubjectSnapshot(name), QStringLiteral("Murmel — ") + name);
    // The same text goes in as name and as suffix, so the expectation checks that each lands once
    // in its own place: the name inside the quotes, the suffix after them.
    EXPECT_EQ(en->savedSnapshot(name, name),
              QStringLiteral("Saved snapshot \"") + name + QStringLiteral("\"") + name);
  }
  // An empty version still keeps the space that ends the fixed text.
  EXPECT_EQ(en->versionLine(QString()), QStringLiteral("Version "));
}

// With an empty suffix the text stops at whatever follows the name in the pattern: a closing quote
// in English, Arabic and Chinese, a verb in German, French and Japanese.
TEST(Composition, SavedSnapshotWithoutSuffixEndsWithThePatternsLastPiece) {
  const QString name = QStringLiteral("Dusk");
  EXPECT_EQ(setFor("en")->savedSnapshot(name, {}), QStringLiteral("Saved snapshot \"Dusk\""));
  EXPECT_EQ(setFor("ar")->savedSnapshot(name, {}), QStringLiteral("تم حفظ اللقطة «Dusk»"));
  EXPECT_EQ(setFor("zh")->savedSnapshot(name, {}), QStringLiteral("已保存快照「Dusk」"));
  EXPECT_EQ(setFor("de")->savedSnapshot(name, {}), QStringLiteral("Snapshot „Dusk\" gespeichert"));
  EXPECT_EQ(setFor("fr")->savedSnapshot(name, {}),
            QStringLiteral("Instantané « Dusk » enregistré"));
  EXPECT_EQ(setFor("ja")->savedSnapshot(name, {}),
            QStringLiteral("スナップショット「Dusk」を保存しました"));
}

TEST(Composition, SavedSnapshotTakesTheRecordingSuffixOfItsLanguage) {
  for (const char* code : kLanguageCodes) {
    const auto set = setFor(code);
    const QString suffix = set->withRecordingSuffix(10);
    const QString text = set->savedSnapshot(QStringLiteral("Dusk"), suffix);
    EXPECT_TRUE(text.endsWith(suffix)) << code;
    // The composed text equals the suffix-free text plus the suffix for every language, which
    // holds only if the suffix is the last piece of each pattern.
    EXPECT_EQ(text, set->savedSnapshot(QStringLiteral("Dusk"), {}) + suffix) << code;
  }
  // The English suffix carries its own leading space, while Japanese and Chinese open with a
  // full-width parenthesis and no space.
  EXPECT_EQ(setFor("en")->withRecordingSuffix(10), QStringLiteral(" (includes a 10s recording)"));
  EXPECT_EQ(setFor("ja")->withRecordingSuffix(10), QStringLiteral("（10秒の録音を含む）"));
  EXPECT_EQ(setFor("zh")->withRecordingSuffix(10), QStringLiteral("（含 10 秒录音）"));
}

TEST(Composition, SnapshotDateTakesTheCallersDateAndItsOwnUnit) {
  const QString date = QStringLiteral("2026-12-15 06:20");
  EXPECT_EQ(setFor("en")->snapshotDateRec(date, 10), date + QStringLiteral(" · rec 10s"));
  // Chinese writes "10s" here although its secondsUnit gives "10 秒". So this text has its own unit
  // rather than reusing secondsUnit.
  EXPECT_EQ(setFor("zh")->snapshotDateRec(date, 10), date + QStringLiteral(" · 录音 10s"));
  EXPECT_EQ(setFor("ja")->snapshotDateRec(date, 10), date + QStringLiteral(" · 録音 10秒"));
  EXPECT_EQ(setFor("ru")->snapshotDateRec(date, 10), date + QStringLiteral(" · зап. 10 с"));
}

TEST(Composition, NumberFirstLanguagesPutTheCountAtTheStart) {
  EXPECT_EQ(setFor("de")->recordedShareHint(30),
            QStringLiteral("30s Audio aufgenommen — wähle das Ziel zum Teilen"));
  EXPECT_EQ(setFor("fr")->recordedShareHint(30),
            QStringLiteral("30s d'audio enregistrées — choisissez la destination de partage"));
  EXPECT_EQ(setFor("ja")->recordingProgress(30), QStringLiteral("30秒のオーディオを録音中…"));
  EXPECT_EQ(setFor("pt")->recordedShareHint(30),
            QStringLiteral("30s de áudio gravados — escolha onde partilhar"));
  EXPECT_EQ(setFor("ja")->startRecording(30), QStringLiteral("30秒の録音を開始"));
  EXPECT_EQ(setFor("de")->startRecording(30), QStringLiteral("Aufnahme starten (30s)"));
}

TEST(Composition, ShareSubjectOfASnapshotIsTheSameInEveryLanguage) {
  // Every language yields the same fixed text around the name.
  for (const char* code : kLanguageCodes)
    EXPECT_EQ(setFor(code)->shareSubjectSnapshot(QStringLiteral("Dusk")),
              QStringLiteral("Murmel — Dusk"))
        << code;
}

TEST(Composition, CopyrightAndWebsiteLines) {
  const QString year = QStringLiteral("2026");
  const QString holder = QStringLiteral("Murmel Studio");
  EXPECT_EQ(setFor("en")->copyrightLine(year, holder),
            QStringLiteral("© 2026 Murmel Studio. All rights reserved."));
  EXPECT_TRUE(
      setFor("ja")->copyrightLine(year, holder).endsWith(QStringLiteral("All rights reserved.")));
  EXPECT_EQ(setFor("zh")->copyrightLine(year, holder),
            QStringLiteral("© 2026 Murmel Studio 保留所有权利。"));
  // The query characters must reach the output exactly as given.
  const QString url = QStringLiteral("https://example.org/a?b=1");
  EXPECT_EQ(setFor("en")->websiteLine(url), QStringLiteral("Official website: ") + url);
  EXPECT_EQ(setFor("fr")->websiteLine(url), QStringLiteral("Site officiel : ") + url);
  EXPECT_EQ(setFor("zh")->websiteLine(url), QStringLiteral("官方网站：") + url);
  EXPECT_EQ(setFor("ja")->versionLine(QStringLiteral("1.0.0")), QStringLiteral("バージョン 1.0.0"));
}

TEST(Composition, EveryCallReturnsAFreshIndependentText) {
  const auto en = setFor("en");
  QString first = en->favoritesTitle(1);
  // Appending to a returned string must not change what later calls give, both for a composed text
  // here and for a plain one below.
  first.append(u'!');
  EXPECT_EQ(en->favoritesTitle(1), QStringLiteral("Sound Snapshots (1)"));
  QString plain = en->explore();
  plain.append(u'!');
  EXPECT_EQ(en->explore(), QStringLiteral("Explore"));
}

}  // namespace
