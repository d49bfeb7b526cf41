#pragma once

#include "app/l10n/generated/app_localizations.h"

#include <QString>

#include <memory>

// Which texts a language gets. A language has texts of its own exactly when
// its code is one of the supported codes, compared exactly ("de", not
// "de_DE"); every other language is shown in English. The program keeps the
// language it was given (a hand-edited settings file may name any), and
// only its texts follow this rule.

// The language whose texts stand in for one without texts of its own.
inline const QString fallbackLanguage = QStringLiteral("en");

// `languageCode` when it has texts of its own, else fallbackLanguage.
QString textLanguage(const QString& languageCode);

// A new message set in textLanguage(languageCode).
std::unique_ptr<AppLocalizations> textsInLanguage(const QString& languageCode);
