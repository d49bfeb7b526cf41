#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Picks the language the whole interface uses.
//
// `chosenTag` is the tag the user picked ("" = follow the system); a chosen
// tag wins unchanged, even one that `supported` does not list.
// `systemLocale` is the system's first preferred locale ("pt_BR", "zh-TW"),
// if it names any. It is matched against `supported` by language alone,
// region and script ignored, deprecated codes mapped to their current ones;
// no match, or no system locale, gives "en".
QString resolveLocale(const QString& chosenTag, const std::optional<QString>& systemLocale,
                      const QStringList& supported);
// The same against the languages the translated texts offer.
QString resolveLocale(const QString& chosenTag, const std::optional<QString>& systemLocale);

// The system's first preferred interface language, if it reports one.
std::optional<QString> systemPreferredLocale();
