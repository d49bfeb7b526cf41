/*
 * Picks the message set for a language code: the code itself when it is listed as supported,
 * otherwise the fallback language, and looks that set up.
 */
#include "app/l10n/text_language.h"

QString textLanguage(const QString& languageCode) {
  return AppLocalizations::supportedLanguageCodes().contains(languageCode) ? languageCode
                                                                           : fallbackLanguage;
}

std::unique_ptr<AppLocalizations> textsInLanguage(const QString& languageCode) {
  return lookupAppLocalizations(textLanguage(languageCode));
}
