#pragma once

#include "app/l10n/generated/app_localizations.h"

#include <QString>

#include <memory>

// The texts of a language given by its code; English for a code without texts.
std::unique_ptr<AppLocalizations> textsFor(const QString& languageCode);
