/*
 * Tests resolveLocale, which turns a chosen tag, an optional system locale and a list of offered
 * languages into one interface language. An empty choice means follow the system: only the
 * language part of the system locale is matched against the list, falling back to "en" when it is
 * not offered, is not a language, or there is no system locale. A non-empty choice is returned as
 * given.
 */
#include "app/src/services/locale_resolution.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

const QStringList supported = {"ar", "de", "en", "es", "fr", "it", "ja", "pt", "ru", "zh"};

struct Case {
  const char* chosen;
  std::optional<const char*> system;
  const char* expected;
};

// Prints "follow" for an empty choice and "none" for a missing system locale, so cases such as
// follow_de_AT stay readable.
void PrintTo(const Case& c, std::ostream* out) {
  *out << (*c.chosen ? c.chosen : "follow") << '_' << (c.system ? *c.system : "none");
}

class LocaleResolution : public ::testing::TestWithParam<Case> {};

TEST_P(LocaleResolution, PicksTheInterfaceLanguage) {
  const Case& c = GetParam();
  const std::optional<QString> system =
      c.system ? std::optional<QString>(QString::fromUtf8(*c.system)) : std::nullopt;
  EXPECT_EQ(resolveLocale(QString::fromUtf8(c.chosen), system, supported),
            QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(SystemAndChoice, LocaleResolution,
                         ::testing::Values(
                             // Following the system: matched by language alone.
                             Case{"", "de", "de"}, Case{"", "de_AT", "de"}, Case{"", "pt_BR", "pt"},
                             Case{"", "pt-BR", "pt"}, Case{"", "zh_TW", "zh"},
                             Case{"", "zh-Hant-TW", "zh"}, Case{"", "ar_EG", "ar"},
                             // Not offered, unknown, or no system locale at all: English.
                             Case{"", "ko", "en"}, Case{"", "ko_KR", "en"}, Case{"", "C", "en"},
                             Case{"", "qq", "en"}, Case{"", std::nullopt, "en"},
                             // A choice wins over the system and is not checked against the list.
                             Case{"de", "fr_FR", "de"}, Case{"ja", std::nullopt, "ja"},
                             Case{"ko", "de", "ko"}));

// The retired codes iw and in must still match the list's current he and id.
TEST(LocaleResolutionCanonical, DeprecatedCodesMatchTheirCurrentOnes) {
  EXPECT_EQ(resolveLocale("", QStringLiteral("iw_IL"), {"en", "he"}), "he");
  EXPECT_EQ(resolveLocale("", QStringLiteral("in"), {"en", "id"}), "id");
}

// Without an explicit list, resolveLocale uses its own. These checks require that list to contain
// each of the ten codes above, including pt, and not ko.
TEST(LocaleResolutionTexts, UsesTheLanguagesOfTheTranslatedTexts) {
  EXPECT_EQ(resolveLocale("", QStringLiteral("pt_BR")), "pt");
  EXPECT_EQ(resolveLocale("", QStringLiteral("ko_KR")), "en");
  for (const QString& code : supported)
    EXPECT_EQ(resolveLocale("", code + QStringLiteral("_XX")), code);
}

}  // namespace
