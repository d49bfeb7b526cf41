/*
 * Returns the localized texts for a supported language code, and English texts for any other code.
 */
#include "app/src/pages/texts_for.h"

std::unique_ptr<AppLocalizations> textsFor(const QString& languageCode) {
  if (AppLocalizations::supportedLanguageCodes().contains(languageCode))
    return lookupAppLocalizations(languageCode);
  return lookupAppLocalizations(QStringLiteral("en"));
}
