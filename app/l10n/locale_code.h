#pragma once

#include <QLocale>
#include <QString>
#include <QStringView>

namespace l10nDetail {

// The locale's ISO language code as Qt reports it ("zh" for any Chinese,
// "he" for the retired "iw"); "C" for the C locale.
QString languageCode(const QLocale& locale);
// The locale's ISO country code, empty when it has none.
QString countryCode(const QLocale& locale);
// The text form of a locale: the language code, then "_" and the country
// code when there is one.
QString localeText(QStringView languageCode, QStringView countryCode);

}  // namespace l10nDetail
