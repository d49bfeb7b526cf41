// The program's one text source and every reader of it: which texts a
// language gets, the same way for all of them, and a change of language
// reaching each one.
#include "app/module/text_source.h"

#include "app/l10n/text_language.h"
#include "app/module/base_direction.h"
#include "app/src/controls/selection_menu_texts.h"
#include "app/src/pages/explore_page_state.h"
#include "app/src/pages/record_sheet_model.h"
#include "app/src/visuals/build_schemes.h"
#include "tests/app/l10n/l10n_test_support.h"

#include <gtest/gtest.h>

#include <typeindex>
#include <typeinfo>

namespace {

// One language code given to the program, and what it must resolve to: the texts' language, the
// layout direction, and a sample string that SelectionMenuTexts reads from its own word table.
struct Fallback {
  const char* language;  // what the program was given
  const char* texts;     // whose texts it shows
  bool rightToLeft;
  const char16_t* copy;  // the selection menu's first entry
};

// Every row drives every check of the first test, so a reader whose fallback differs from
// textLanguage's fails under that row's SCOPED_TRACE.
const Fallback kFallbacks[] = {
    {"ar", "ar", true, u"انسخ"},
    {"de", "de", false, u"Kopieren"},
    {"en", "en", false, u"Copy"},
    {"es", "es", false, u"Copiar"},
    {"fr", "fr", false, u"Copier"},
    {"it", "it", false, u"Copia"},
    {"ja", "ja", false, u"コピー"},
    {"pt", "pt", false, u"Copiar"},
    {"ru", "ru", false, u"Копировать"},
    {"zh", "zh", false, u"复制"},
    // Codes without texts of their own, compared exactly: English, while a
    // language written right to left still lays out right to left.
    {"ko", "en", false, u"Copy"},
    {"", "en", false, u"Copy"},
    {"de_DE", "en", false, u"Copy"},
    {"pt-BR", "en", false, u"Copy"},
    {"EN", "en", false, u"Copy"},
    {"he", "en", true, u"Copy"},
};

// The set is taken through a reference, so typeid reports the concrete language class behind the
// AppLocalizations pointer; two sets count as the same language exactly when their classes match.
std::type_index classOf(const AppLocalizations& set) {
  return typeid(set);
}

class TextSourceTest : public ::testing::Test {
 protected:
  // TextSource is one shared instance. Resetting it to "en" keeps a language set by one test from
  // leaking into the next, including the plain tests below that call instance() directly.
  void TearDown() override { source.setLanguage(QStringLiteral("en")); }
  TextSource& source = TextSource::instance();
};

TEST_F(TextSourceTest, EveryLanguageFallsBackTheOneWayForEveryReader) {
  // menu and sheet are built once, before the loop, so they must follow each change of language
  // rather than the language they were built with.
  SelectionMenuTexts menu;
  RecordSheetModel sheet;
  for (const Fallback& c : kFallbacks) {
    SCOPED_TRACE(c.language);
    const QString language = QString::fromLatin1(c.language);
    const auto expected = setFor(c.texts);
    EXPECT_EQ(textLanguage(language), QString::fromLatin1(c.texts));
    EXPECT_EQ(classOf(*textsInLanguage(language)), classOf(*expected));

    source.setLanguage(language);
    // For example, "de_DE" stays "de_DE" even though it shows English texts.
    EXPECT_EQ(source.language(), language) << "the language is kept as given";
    EXPECT_EQ(source.rightToLeft(), c.rightToLeft);
    EXPECT_EQ(classOf(*source.texts()), classOf(*expected));
    // QML's texts carry the base direction of the language.
    EXPECT_EQ(source.plainTexts().value(QStringLiteral("exploreHint")).toString(),
              withBaseDirection(expected->exploreHint(), c.rightToLeft));
    // {3} fills favoritesTitle's single argument, and the direction mark is added just as for the
    // plain texts.
    EXPECT_EQ(source.compose(QStringLiteral("favoritesTitle"), {3}),
              withBaseDirection(expected->favoritesTitle(3), c.rightToLeft));
    // C++ readers take the set as it is.
    EXPECT_EQ(sheet.startText(), expected->startRecording(10));
    EXPECT_EQ(menu.copy(), QString::fromUtf16(c.copy));
  }
}

TEST_F(TextSourceTest, EveryPlainKeyIsThereAndComposingChecksKeyAndArguments) {
  source.setLanguage(QStringLiteral("de"));
  const auto german = setFor("de");
  // 72 plain keys: adding or removing a text without arguments changes this count.
  EXPECT_EQ(source.plainTexts().size(), 72);
  EXPECT_EQ(source.plainTexts().value(QStringLiteral("copyrightBody")).toString(),
            german->copyrightBody());
  // An empty QString second argument is passed through as an argument, not treated as a missing
  // one.
  EXPECT_EQ(source.compose(QStringLiteral("savedSnapshot"), {QStringLiteral("Wind"), QString()}),
            german->savedSnapshot(QStringLiteral("Wind"), QString()));
  // A wrong number of arguments (none, or two for a one-argument text) gives an empty string
  // rather than a partly filled one.
  EXPECT_EQ(source.compose(QStringLiteral("favoritesTitle"), {}), QString());
  EXPECT_EQ(source.compose(QStringLiteral("favoritesTitle"), {1, 2}), QString());
  EXPECT_EQ(source.compose(QStringLiteral("explore"), {}), QString()) << "a plain key";
  // An unknown key also gives an empty string.
  EXPECT_EQ(source.compose(QStringLiteral("nothing"), {}), QString());
}

TEST_F(TextSourceTest, AChangeOfLanguageReachesEveryReaderOnce) {
  SelectionMenuTexts menu;
  RecordSheetModel sheet;
  int sourceChanges = 0, menuChanges = 0, sheetChanges = 0;
  // The lambdas hold references to the local counters; tying them to counting disconnects them
  // when the test ends, before TearDown's setLanguage could fire them.
  QObject counting;  // the counters' connections end with it
  QObject::connect(&source, &TextSource::languageChanged, &counting, [&] { ++sourceChanges; });
  QObject::connect(&menu, &SelectionMenuTexts::changed, &counting, [&] { ++menuChanges; });
  QObject::connect(&sheet, &RecordSheetModel::textsChanged, &counting, [&] { ++sheetChanges; });
  // The previous TearDown already left "en", so this call must emit nothing.
  source.setLanguage(QStringLiteral("en"));
  EXPECT_EQ(sourceChanges, 0) << "the same language is no change";
  source.setLanguage(QStringLiteral("fr"));
  EXPECT_EQ(sourceChanges, 1);
  EXPECT_EQ(menuChanges, 1);
  EXPECT_EQ(sheetChanges, 1);
  EXPECT_EQ(menu.selectAll(), QStringLiteral("Tout sélectionner"));
}

TEST(SelectionMenuTexts, HasWordsForExactlyTheLanguagesWithTexts) {
  // The menu's own word table must cover the same languages as the generated texts; the two are
  // compared as ordered lists.
  EXPECT_EQ(SelectionMenuTexts::languages(), AppLocalizations::supportedLanguageCodes());
}

TEST(SchemeNames, EverySchemeHasATranslatedName) {
  const QVariantMap texts = TextSource::instance().plainTexts();
  for (const auto& scheme : buildSchemes()) {
    SCOPED_TRACE(scheme->id().toStdString());
    // _schemeTextKey maps a scheme id to its key in plainTexts; only the key's presence is
    // checked, in whatever language is current.
    const QString key = ExplorePageState::_schemeTextKey(scheme->id());
    EXPECT_TRUE(texts.contains(key)) << key.toStdString();
  }
  // An unknown id gives an empty key rather than a made-up one.
  EXPECT_EQ(ExplorePageState::_schemeTextKey(QStringLiteral("unknown")), QString());
}

}  // namespace
