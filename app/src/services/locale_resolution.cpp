#include "app/src/services/locale_resolution.h"

#include "app/l10n/text_language.h"

#include <QLocale>

QString resolveLocale(const QString& chosenTag, const std::optional<QString>& systemLocale,
                      const QStringList& supported) {
  if (!chosenTag.isEmpty()) return chosenTag;
  const QString& fallback = fallbackLanguage;
  if (!systemLocale) return fallback;

  // QLocale canonicalises the language code (iw -> he, in -> id) and drops
  // region and script; a code it does not know yields the C locale, which
  // no supported tag shares.
  const QLocale::Language wanted = QLocale(*systemLocale).language();
  if (wanted == QLocale::C || wanted == QLocale::AnyLanguage) return fallback;
  for (const QString& tag : supported) {
    if (QLocale(tag).language() == wanted) return tag;
  }
  return fallback;
}

QString resolveLocale(const QString& chosenTag, const std::optional<QString>& systemLocale) {
  return resolveLocale(chosenTag, systemLocale, AppLocalizations::supportedLanguageCodes());
}

std::optional<QString> systemPreferredLocale() {
  const QStringList languages = QLocale::system().uiLanguages();
  if (languages.isEmpty()) return std::nullopt;
  return languages.front();
}
