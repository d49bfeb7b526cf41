#include "tuning_panel_rules.h"

#include "app/l10n/generated/app_localizations.h"

#include <charconv>
#include <cmath>
#include <string>

namespace tuningPanel {

const QList<GlobalParamDef>& paramDefs() {
  static const QList<GlobalParamDef> defs = {
      {QStringLiteral("master_pitch"), 0.25, 4.0, false, _fmtX},
      {QStringLiteral("master_rhythm"), 0.25, 4.0, true, _fmtX},
      {QStringLiteral("master_mod_depth"), 0.0, 5.0, false, _fmtX},
      {QStringLiteral("master_filter_cutoff"), 50.0, 20000.0, true, _fmtHz},
      {QStringLiteral("master_feedback"), 0.0, 0.9, false, _fmtPct},
      {QStringLiteral("master_drive"), 1.0, 20.0, false, _fmtX},
      {QStringLiteral("master_volume"), 0.0, 1.0, false, _fmtPct},
  };
  return defs;
}

const GlobalParamDef* paramDef(const QString& key) {
  for (const GlobalParamDef& def : paramDefs()) {
    if (def.key == key) return &def;
  }
  return nullptr;
}

QString fixedDecimals(double value, int decimals) {
  if (!std::isfinite(value)) return QString::number(value);
  // The exact decimal expansion of a double of this magnitude ends well
  // within 1100 places; round its digits by hand, so that halves go away from zero.
  char buffer[1500];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                          std::chars_format::fixed, 1100);
  if (error != std::errc()) return QString::number(value, 'f', decimals);
  std::string digits(buffer, end);
  const std::size_t point = digits.find('.');
  std::string kept = digits.substr(0, point + 1 + decimals);
  const bool roundUp = digits[point + 1 + decimals] >= '5';
  if (decimals == 0) kept.pop_back();  // the point itself
  if (roundUp) {
    int i = static_cast<int>(kept.size()) - 1;
    for (; i >= 0; --i) {
      if (kept[i] == '.') continue;
      if (kept[i] == '9') {
        kept[i] = '0';
      } else {
        ++kept[i];
        break;
      }
    }
    if (i < 0) kept.insert(kept.begin(), '1');
  }
  const bool zero = kept.find_first_not_of("0.") == std::string::npos;
  return QString::fromLatin1((value < 0 && !zero ? "-" : "") + kept);
}

QString _fmtX(double value) {
  return fixedDecimals(value, 2) + QLatin1Char('x');
}

QString _fmtPct(double value) {
  return fixedDecimals(value * 100.0, 0) + QLatin1Char('%');
}

QString _fmtHz(double value) {
  if (value >= 1000.0) return fixedDecimals(value / 1000.0, 1) + QStringLiteral(" kHz");
  return fixedDecimals(value, 0) + QStringLiteral(" Hz");
}

QString _paramLabel(const AppLocalizations& texts, const QString& key) {
  if (key == QLatin1String("master_pitch")) return texts.paramPitch();
  if (key == QLatin1String("master_rhythm")) return texts.paramRhythm();
  if (key == QLatin1String("master_mod_depth")) return texts.paramModDepth();
  if (key == QLatin1String("master_filter_cutoff")) return texts.paramFilterCutoff();
  if (key == QLatin1String("master_feedback")) return texts.paramFeedback();
  if (key == QLatin1String("master_drive")) return texts.paramDrive();
  if (key == QLatin1String("master_volume")) return texts.paramVolume();
  return key;
}

}  // namespace tuningPanel
