/*
 * Gives the localization tests one way to build a new message set from a plain language code,
 * readable QString output in failure messages, and the ten supported codes in the order lookup
 * reports them.
 */
#pragma once

#include "app/l10n/generated/app_localizations.h"

#include <QString>

#include <memory>
#include <ostream>
#include <string>

inline std::unique_ptr<AppLocalizations> setFor(const char* code) {
  return lookupAppLocalizations(QString::fromLatin1(code));
}

// Lets GoogleTest print QStrings readably in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

inline const char* const kLanguageCodes[] = {"ar", "de", "en", "es", "fr",
                                             "it", "ja", "pt", "ru", "zh"};
