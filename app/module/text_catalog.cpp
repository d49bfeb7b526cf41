/*
 * Serves translated texts to QML per call. Each call looks up the message set for the named
 * language, with English when it is unsupported, and reads texts through the generated entry
 * tables. Each text is prefixed with the language's base-direction mark. Nothing is cached, so
 * every call builds a fresh message set.
 */
#include "text_catalog.h"

#include "base_direction.h"

#include "app/l10n/generated/app_localizations.h"

#include <QLocale>

#include <memory>

namespace {

// A text without arguments: its key and its accessor.
struct PlainEntry {
  const char* key;
  QString (AppLocalizations::*text)() const;
};

// A text with arguments: its key, how many it takes and how it is built from them.
struct ComposedEntry {
  const char* key;
  qsizetype argumentCount;
  QString (*compose)(const AppLocalizations&, const QVariantList&);
};

#include "text_catalog_table.inc"

std::unique_ptr<AppLocalizations> textsFor(const QString& language) {
  // Only a code listed as supported gets its own texts; any other code gets English.
  if (AppLocalizations::supportedLanguageCodes().contains(language)) {
    return lookupAppLocalizations(language);
  }
  return lookupAppLocalizations(QStringLiteral("en"));
}

}  // namespace

QVariantMap TextCatalog::plainTexts(const QString& language) const {
  const auto texts = textsFor(language);
  const bool rightToLeft = isRightToLeft(language);
  QVariantMap map;
  for (const PlainEntry& entry : plainEntries) {
    // Calls the accessor through its member pointer on the set. Because QVariantMap::insert
    // replaces, a key repeated in the table keeps its last text.
    map.insert(QString::fromLatin1(entry.key),
               withBaseDirection(((*texts).*entry.text)(), rightToLeft));
  }
  return map;
}

QString TextCatalog::compose(const QString& language, const QString& key,
                             const QVariantList& arguments) const {
  for (const ComposedEntry& entry : composedEntries) {
    if (key == QLatin1String(entry.key)) {
      // A matching key with the wrong argument count returns empty at once; the search goes no
      // further.
      if (arguments.size() != entry.argumentCount) return {};
      return withBaseDirection(entry.compose(*textsFor(language), arguments),
                               isRightToLeft(language));
    }
  }
  return {};
}

bool TextCatalog::isRightToLeft(const QString& language) const {
  // An empty language is treated as left to right without asking QLocale.
  return !language.isEmpty() && QLocale(language).textDirection() == Qt::RightToLeft;
}

bool TextCatalog::isSupported(const QString& language) const {
  return AppLocalizations::supportedLanguageCodes().contains(language);
}
