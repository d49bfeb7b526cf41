// Every key in every language: present, non-empty, fully composed.
#include "l10n_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace {

// clang-format off
#define PLAIN_KEYS(X)                                                                                  \
  X(aboutTitle) X(appTagline) X(cancel) X(close) X(contactIntro) X(copyrightBody) X(deleteTooltip)  \
  X(duration) X(editTagsTitle) X(editTagsTooltip) X(emailLabel) X(explore) X(exploreHint)            \
  X(followSystem) X(helpItem1) X(helpItem2) X(helpItem3) X(helpItem4) X(helpItem5) X(helpItem6)      \
  X(languageTitle) X(longPressHint) X(loopMode) X(menuAbout) X(menuContact) X(menuCopyright)         \
  X(menuHelp) X(menuLanguage) X(menuTerms) X(menuTooltip) X(noMatchingSnapshots) X(noSnapshots)      \
  X(openMode) X(paramDrive) X(paramFeedback) X(paramFilterCutoff) X(paramModDepth) X(paramPitch)     \
  X(paramRhythm) X(paramVolume) X(playTooltip) X(recordFormat) X(recordingFailed)                    \
  X(recordingFileMissing) X(recordTitle) X(recordTooltip) X(resetParamsTooltip) X(save)             \
  X(saveSnapshotTitle) X(schemeAurora) X(schemeNebula) X(schemeParticles) X(schemeRays)              \
  X(schemeRipples) X(schemeStarfall) X(schemeTitle) X(shareRecTooltip) X(shareSubjectRecording)      \
  X(snapshotNameHint) X(snapshotSearchHint) X(snapshotTagsHint) X(termsIntro) X(termsItem1)          \
  X(termsItem3) X(termsItem7) X(termsItem8) X(termsItem9) X(termsSection1) X(termsSection2)          \
  X(termsSection3) X(tuningPanelTitle) X(websiteLabel)
// clang-format on

using Accessor = std::function<QString(const AppLocalizations&)>;

// Expands PLAIN_KEYS into name and accessor pairs, so a key added to the macro is checked in every
// language with no other change. The stringified name labels failures.
std::vector<std::pair<const char*, Accessor>> plainKeys() {
  return {
#define AS_ENTRY(key) {#key, [](const AppLocalizations& l) { return l.key(); }},
      PLAIN_KEYS(AS_ENTRY)
#undef AS_ENTRY
  };
}

// Argument values that cannot occur in any text, so each insertion is seen.
const QString kText1 = QStringLiteral("<first>");
const QString kText2 = QStringLiteral("<second>");
// Five distinct digits, so the number's text can only appear where it was inserted.
constexpr qint64 kNumber = 98765;
const QString kNumberText = QStringLiteral("98765");

// One text that takes arguments. call supplies the argument values, and inserted lists the
// strings, each of which must appear exactly once in the result.
struct ArgumentKey {
  const char* key;
  Accessor call;
  std::vector<QString> inserted;
};

// Numbers must come back as the plain digits 98765, so a language that grouped or localized the
// digits would fail the count.
std::vector<ArgumentKey> argumentKeys() {
  using L = const AppLocalizations&;
  return {
      {"copyrightLine", [](L l) { return l.copyrightLine(kText1, kText2); }, {kText1, kText2}},
      {"favoritesTitle", [](L l) { return l.favoritesTitle(kNumber); }, {kNumberText}},
      {"recordedShareHint", [](L l) { return l.recordedShareHint(kNumber); }, {kNumberText}},
      {"recordingProgress", [](L l) { return l.recordingProgress(kNumber); }, {kNumberText}},
      {"savedSnapshot", [](L l) { return l.savedSnapshot(kText1, kText2); }, {kText1, kText2}},
      {"schemeTooltip", [](L l) { return l.schemeTooltip(kText1); }, {kText1}},
      {"secondsUnit", [](L l) { return l.secondsUnit(kNumber); }, {kNumberText}},
      {"sharedFilePlace", [](L l) { return l.sharedFilePlace(kText1, kText2); }, {kText1, kText2}},
      {"shareSubjectSnapshot", [](L l) { return l.shareSubjectSnapshot(kText1); }, {kText1}},
      {"snapshotChangeNotSaved",
       [](L l) { return l.snapshotChangeNotSaved(kText1, kText2); },
       {kText1, kText2}},
      {"snapshotDateRec",
       [](L l) { return l.snapshotDateRec(kText1, kNumber); },
       {kText1, kNumberText}},
      {"snapshotFileKept", [](L l) { return l.snapshotFileKept(kText1); }, {kText1}},
      {"snapshotNotSaved",
       [](L l) { return l.snapshotNotSaved(kText1, kText2); },
       {kText1, kText2}},
      {"startRecording", [](L l) { return l.startRecording(kNumber); }, {kNumberText}},
      {"versionLine", [](L l) { return l.versionLine(kText1); }, {kText1}},
      {"websiteLine", [](L l) { return l.websiteLine(kText1); }, {kText1}},
      {"withRecordingSuffix", [](L l) { return l.withRecordingSuffix(kNumber); }, {kNumberText}},
  };
}

// The parameter is a language code, and setFor builds that language's text set afresh for each
// test.
class EveryLanguage : public testing::TestWithParam<const char*> {
 protected:
  std::unique_ptr<AppLocalizations> set = setFor(GetParam());
};

TEST_P(EveryLanguage, PlainTextsAreNonEmptyAndHaveNoLeftoverPlaceholders) {
  for (const auto& [key, text] : plainKeys()) {
    const QString value = text(*set);
    // Trimming first means a text of only whitespace also counts as empty.
    EXPECT_FALSE(value.trimmed().isEmpty()) << key;
    EXPECT_FALSE(value.contains(u'{') || value.contains(u'}'))
        << key << ": " << value.toStdString();
  }
}

// After each inserted argument is removed, the rest must still contain words and no braces. So a
// text that is only its arguments, or one with an unfilled placeholder, fails. For example,
// "<first> by <second>" leaves " by ", which trims to "by" and passes.
TEST_P(EveryLanguage, ArgumentsAreEachInsertedOnceAmongTheLanguagesOwnWords) {
  for (const auto& entry : argumentKeys()) {
    const QString value = entry.call(*set);
    QString rest = value;
    for (const QString& argument : entry.inserted) {
      EXPECT_EQ(value.count(argument), 1) << entry.key << ": " << value.toStdString();
      rest.remove(argument);
    }
    EXPECT_FALSE(rest.trimmed().isEmpty()) << entry.key;
    EXPECT_FALSE(rest.contains(u'{') || rest.contains(u'}'))
        << entry.key << ": " << value.toStdString();
  }
}

// The prefix is empty, and each instance is named by its language code, so failures show which
// language broke.
INSTANTIATE_TEST_SUITE_P(, EveryLanguage, testing::ValuesIn(kLanguageCodes),
                         [](const auto& info) { return std::string(info.param); });

// A long text equal to English in another language counts as untranslated. English itself is
// skipped.
TEST(Translations, LongTextsAreTranslatedRatherThanCopiedFromEnglish) {
  const auto english = setFor("en");
  const std::pair<const char*, Accessor> longKeys[] = {
#define AS_ENTRY(key) {#key, [](const AppLocalizations& l) { return l.key(); }},
      AS_ENTRY(appTagline) AS_ENTRY(contactIntro) AS_ENTRY(copyrightBody) AS_ENTRY(exploreHint)
          AS_ENTRY(helpItem1) AS_ENTRY(helpItem2) AS_ENTRY(helpItem3) AS_ENTRY(helpItem4)
              AS_ENTRY(helpItem5) AS_ENTRY(helpItem6) AS_ENTRY(longPressHint) AS_ENTRY(termsIntro)
                  AS_ENTRY(termsItem1) AS_ENTRY(termsItem3) AS_ENTRY(termsItem7)
                      AS_ENTRY(termsItem8) AS_ENTRY(termsItem9) AS_ENTRY(termsSection1)
                          AS_ENTRY(termsSection2) AS_ENTRY(termsSection3)
#undef AS_ENTRY
  };
  for (const char* code : kLanguageCodes) {
    if (QLatin1StringView(code) == QLatin1StringView("en")) continue;
    const auto set = setFor(code);
    for (const auto& [key, text] : longKeys)
      EXPECT_NE(text(*set), text(*english)) << code << " " << key;
  }
}

// The help texts name the controls by their labels, in the language's own
// quotation marks; a renamed label must be renamed there too.
TEST(Translations, HelpTextsQuoteTheControlsTheyName) {
  struct Quotes {
    const char* code;
    const char16_t* open;
    const char16_t* close;
  };
  // French puts a space inside its guillemets, German opens low and closes with a straight quote,
  // and Japanese and Chinese use corner brackets.
  const Quotes quotes[] = {
      {"ar", u"«", u"»"},   {"de", u"„", u"\""},  {"en", u"\"", u"\""}, {"es", u"«", u"»"},
      {"fr", u"« ", u" »"}, {"it", u"«", u"»"},   {"ja", u"「", u"」"}, {"pt", u"«", u"»"},
      {"ru", u"«", u"»"},   {"zh", u"「", u"」"},
  };
  for (const auto& q : quotes) {
    const auto set = setFor(q.code);
    const auto quoted = [&](const QString& label) {
      return QString::fromUtf16(q.open) + label + QString::fromUtf16(q.close);
    };
    EXPECT_TRUE(set->helpItem1().contains(quoted(set->explore()))) << q.code;
    // The second help item names both modes as one quoted label, joined by " / ".
    EXPECT_TRUE(set->helpItem2().contains(
        quoted(set->loopMode() + QStringLiteral(" / ") + set->openMode())))
        << q.code;
    EXPECT_TRUE(set->helpItem3().contains(quoted(set->tuningPanelTitle()))) << q.code;
  }
}

// The menu item and the picker title must match in every language. The edit-tags title and tooltip
// must match everywhere except English, where the title is in title case.
TEST(Translations, LanguageMenuItemAndPickerTitleAgreeEverywhere) {
  for (const char* code : kLanguageCodes) {
    const auto set = setFor(code);
    EXPECT_EQ(set->menuLanguage(), set->languageTitle()) << code;
    if (QLatin1StringView(code) != QLatin1StringView("en")) {
      EXPECT_EQ(set->editTagsTitle(), set->editTagsTooltip()) << code;
    }
  }
  const auto english = setFor("en");
  EXPECT_EQ(english->editTagsTitle(), u"Edit Tags");
  EXPECT_EQ(english->editTagsTooltip(), u"Edit tags");
}

// Exact texts check that straight quotes inside strings are kept as written, and that Chinese and
// Arabic text come through unchanged. Portuguese and Spanish are expected to share the same word
// for cancel.
TEST(Translations, QuotesAndNonLatinTextSurviveGeneration) {
  EXPECT_EQ(setFor("en")->helpItem1(),
            u"Tap the \"Explore\" button to randomly generate a one-of-a-kind sound.");
  EXPECT_EQ(setFor("en")->termsItem7(),
            u"This app is provided \"as is\"; we make no warranties, express or implied.");
  EXPECT_EQ(setFor("zh")->termsItem7(), u"本应用按\"现状\"提供，我们不作任何明示或暗示的保证。");
  EXPECT_EQ(setFor("zh")->helpItem3(), u"打开「调音台」，实时调整音高、滤波、节奏等参数。");
  EXPECT_EQ(setFor("ar")->cancel(), u"إلغاء");
  EXPECT_EQ(setFor("pt")->cancel(), setFor("es")->cancel());
}

}  // namespace
