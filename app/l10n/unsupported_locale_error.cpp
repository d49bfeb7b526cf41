/*
 * Builds the error raised for a locale without a message set, keeping the requested locale text
 * and a fixed explanatory message.
 */
#include "app/l10n/unsupported_locale_error.h"

namespace {

QString unsupportedLocaleMessage(const QString& localeText) {
  return QStringLiteral("AppLocalizations.delegate failed to load unsupported locale \"") +
         localeText +
         QStringLiteral(
             "\". This is likely an issue with the localizations generation tool. "
             "Please report it together with a small sample program that shows the problem "
             "and the configuration of the text generator that was used.");
}

}  // namespace

// The message is converted to a std::string for what(), and message() reads it back as UTF-8.
UnsupportedLocaleError::UnsupportedLocaleError(const QString& localeText)
    : std::runtime_error(unsupportedLocaleMessage(localeText).toStdString()),
      _localeText(localeText) {}
