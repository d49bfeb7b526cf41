/*
 * Derives a locale's language and country codes through Qt and joins them into one text, such as
 * "pt_BR".
 */
#include "app/l10n/locale_code.h"

namespace l10nDetail {

QString languageCode(const QLocale& locale) {
  return QLocale::languageToCode(locale.language());
}

QString countryCode(const QLocale& locale) {
  // A locale without a territory yields an empty code, so localeText gives the bare language.
  if (locale.territory() == QLocale::AnyTerritory) return {};
  return QLocale::territoryToCode(locale.territory());
}

QString localeText(QStringView languageCode, QStringView countryCode) {
  if (countryCode.isEmpty()) return languageCode.toString();
  QString text = languageCode.toString();
  text += u'_';
  text += countryCode;
  return text;
}

}  // namespace l10nDetail
