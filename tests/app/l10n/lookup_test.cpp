// Finding the message set for a locale.
#include "l10n_test_support.h"

#include "app/l10n/generated/app_localizations_ar.h"
#include "app/l10n/generated/app_localizations_de.h"
#include "app/l10n/generated/app_localizations_en.h"
#include "app/l10n/generated/app_localizations_es.h"
#include "app/l10n/generated/app_localizations_fr.h"
#include "app/l10n/generated/app_localizations_it.h"
#include "app/l10n/generated/app_localizations_ja.h"
#include "app/l10n/generated/app_localizations_pt.h"
#include "app/l10n/generated/app_localizations_ru.h"
#include "app/l10n/generated/app_localizations_zh.h"
#include "app/l10n/generated/product_settings.h"

#include <gtest/gtest.h>

#include <typeindex>
#include <typeinfo>

namespace {

// Pairs each supported code with the concrete class that lookup must return for it.
const std::pair<const char*, std::type_index> kClasses[] = {
    {"ar", typeid(AppLocalizationsAr)}, {"de", typeid(AppLocalizationsDe)},
    {"en", typeid(AppLocalizationsEn)}, {"es", typeid(AppLocalizationsEs)},
    {"fr", typeid(AppLocalizationsFr)}, {"it", typeid(AppLocalizationsIt)},
    {"ja", typeid(AppLocalizationsJa)}, {"pt", typeid(AppLocalizationsPt)},
    {"ru", typeid(AppLocalizationsRu)}, {"zh", typeid(AppLocalizationsZh)},
};

// typeid on a reference to a polymorphic object yields its most-derived type, which lets the
// checks tell the language classes apart.
std::type_index classOf(const AppLocalizations& set) {
  return typeid(set);
}

QLocale locale(const char* name) {
  return QLocale(QString::fromLatin1(name));
}

// The order matters: the i-th locale must map back to the i-th code, so both lists stay in the
// same sequence.
TEST(SupportedLanguages, AreTheTenCodesInLookupOrder) {
  EXPECT_EQ(AppLocalizations::supportedLanguageCodes(),
            QStringList({"ar", "de", "en", "es", "fr", "it", "ja", "pt", "ru", "zh"}));
  const QList<QLocale> locales = AppLocalizations::supportedLocales();
  ASSERT_EQ(locales.size(), 10);
  for (qsizetype i = 0; i < locales.size(); ++i)
    EXPECT_EQ(QLocale::languageToCode(locales[i].language()),
              AppLocalizations::supportedLanguageCodes()[i]);
}

TEST(Lookup, EachSupportedLocaleGetsItsOwnLanguagesClass) {
  for (const auto& [code, type] : kClasses) {
    // All four entry points must agree: lookup by QLocale, lookup by code string, and the
    // delegate's isSupported and load.
    EXPECT_EQ(classOf(*lookupAppLocalizations(locale(code))), type) << code;
    EXPECT_EQ(classOf(*lookupAppLocalizations(QString::fromLatin1(code))), type) << code;
    EXPECT_TRUE(AppLocalizations::delegate().isSupported(locale(code))) << code;
    EXPECT_EQ(classOf(*AppLocalizations::delegate().load(locale(code))), type) << code;
  }
}

// Only the language decides. Country and script, including a traditional-script Chinese locale,
// are ignored.
TEST(Lookup, CountryAndScriptPlayNoPart) {
  const std::pair<const char*, std::type_index> cases[] = {
      {"zh_TW", typeid(AppLocalizationsZh)},      {"zh_Hant", typeid(AppLocalizationsZh)},
      {"zh_Hant_HK", typeid(AppLocalizationsZh)}, {"pt_BR", typeid(AppLocalizationsPt)},
      {"en_GB", typeid(AppLocalizationsEn)},      {"de_CH", typeid(AppLocalizationsDe)},
      {"ar_MA", typeid(AppLocalizationsAr)},      {"es_419", typeid(AppLocalizationsEs)},
  };
  for (const auto& [name, type] : cases) {
    EXPECT_TRUE(AppLocalizations::delegate().isSupported(locale(name))) << name;
    EXPECT_EQ(classOf(*lookupAppLocalizations(locale(name))), type) << name;
  }
  // The two-argument form takes language and country separately.
  EXPECT_EQ(classOf(*lookupAppLocalizations(u"zh", u"TW")), typeid(AppLocalizationsZh));
  // Brazilian Portuguese gets the European wording.
  EXPECT_EQ(lookupAppLocalizations(locale("pt_BR"))->save(), QStringLiteral("Guardar"));
}

TEST(Lookup, CreatesANewSetOnEveryCall) {
  const auto first = lookupAppLocalizations(locale("de"));
  const auto second = lookupAppLocalizations(locale("de"));
  // Each call hands back a separately owned object, never a shared one.
  EXPECT_NE(first.get(), second.get());
}

TEST(Lookup, CodesAreComparedExactly) {
  // The string form does no normalising. Wrong case, a region part with either separator, a
  // leading space, an empty string and a three-letter code are all refused.
  for (const char16_t* code : {u"ZH", u"En", u"zh-TW", u"zh_TW", u" en", u"", u"eng"})
    EXPECT_THROW(lookupAppLocalizations(QStringView(code)), UnsupportedLocaleError)
        << QString::fromUtf16(code).toStdString();
}

TEST(Lookup, UnsupportedLanguageIsRefusedWithTheLocaleInTheMessage) {
  const QString expectedStart =
      QStringLiteral("AppLocalizations.delegate failed to load unsupported locale \"");
  const QString expectedMiddle =
      QStringLiteral("\". This is likely an issue with the localizations generation tool.");

  EXPECT_FALSE(AppLocalizations::delegate().isSupported(locale("fa")));
  try {
    lookupAppLocalizations(u"fa");
    FAIL() << "no error";
  } catch (const UnsupportedLocaleError& error) {
    EXPECT_EQ(error.localeText(), QStringLiteral("fa"));
    EXPECT_TRUE(
        error.message().startsWith(expectedStart + QStringLiteral("fa") + expectedMiddle + u' '))
        << error.what();
    // The message must run at least twenty characters past the two fixed parts, so further text
    // must follow the space after them.
    EXPECT_GT(error.message().size(), (expectedStart + expectedMiddle).size() + 20);
  }
  // Qt gives a language without a country its most likely one.
  try {
    AppLocalizations::delegate().load(locale("fa"));
    FAIL() << "no error";
  } catch (const std::exception& error) {
    EXPECT_TRUE(
        QString::fromUtf8(error.what()).startsWith(expectedStart + QStringLiteral("fa_IR\"")))
        << error.what();
  }
  try {
    lookupAppLocalizations(u"ko", u"KR");
    FAIL() << "no error";
  } catch (const UnsupportedLocaleError& error) {
    // Language and country are joined with an underscore in the reported locale.
    EXPECT_EQ(error.localeText(), QStringLiteral("ko_KR"));
  }
}

TEST(Lookup, CLocaleAndRetiredCodesAreNotSupported) {
  // The C locale and these codes are refused alike by the delegate and by lookup.
  for (const char* name : {"C", "ko", "iw", "fa_AF"}) {
    EXPECT_FALSE(AppLocalizations::delegate().isSupported(locale(name))) << name;
    EXPECT_THROW(lookupAppLocalizations(locale(name)), UnsupportedLocaleError) << name;
  }
}

TEST(Delegate, NeverAsksForAReload) {
  // The delegate is one shared instance, and comparing it with itself never calls for a reload.
  EXPECT_FALSE(AppLocalizations::delegate().shouldReload(AppLocalizations::delegate()));
  EXPECT_EQ(&AppLocalizations::delegate(), &AppLocalizations::delegate());
}

TEST(ProductSettings, TheCopyrightBodyEmbedsTheConfiguredHolder) {
  EXPECT_FALSE(ProductSettings::copyrightYear().isEmpty());
  EXPECT_TRUE(ProductSettings::websiteUrl().startsWith(QStringLiteral("https://")));
  for (const char* code : kLanguageCodes)
    EXPECT_TRUE(setFor(code)->copyrightBody().contains(ProductSettings::copyrightHolder())) << code;
}

}  // namespace
