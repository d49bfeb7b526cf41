/*
 * Gives QML the tuning rules one call at a time, each finding its row by key. An unknown key gives
 * 0.0, a plain number as text, or the key itself as its label.
 */
#include "tuning_params.h"

#include "tuning_panel_rules.h"

#include "app/l10n/generated/app_localizations.h"

QStringList TuningParams::keys() const {
  QStringList keys;
  for (const GlobalParamDef& def : tuningPanel::paramDefs()) keys.append(def.key);
  return keys;
}

double TuningParams::valueOf(const QVariantMap& values, const QString& key) const {
  const GlobalParamDef* def = tuningPanel::paramDef(key);
  const auto found = values.constFind(key);
  // A value present in the map wins even when the key has no row; a value that isn't numeric reads
  // as 0.
  if (found != values.constEnd()) return found->toDouble();
  return def ? def->min : 0.0;
}

double TuningParams::toSlider(const QString& key, double value) const {
  const GlobalParamDef* def = tuningPanel::paramDef(key);
  return def ? def->toSlider(value) : 0.0;
}

double TuningParams::fromSlider(const QString& key, double position) const {
  const GlobalParamDef* def = tuningPanel::paramDef(key);
  return def ? def->fromSlider(position) : 0.0;
}

QString TuningParams::format(const QString& key, double value) const {
  const GlobalParamDef* def = tuningPanel::paramDef(key);
  return def ? def->formatter(value) : QString::number(value);
}

QString TuningParams::label(const QString& language, const QString& key) const {
  const bool supported = AppLocalizations::supportedLanguageCodes().contains(language);
  // An unsupported language code falls back to the English texts.
  const auto texts = lookupAppLocalizations(supported ? language : QStringLiteral("en"));
  return tuningPanel::_paramLabel(*texts, key);
}
