#include "tuning_panel_rules.h"

#include "app/module/text_source.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>

namespace tuningPanel {

namespace {

using tonalith::GlobalId;

// What the application adds to a control of the engine's table: the
// slider's mapping, the formatter and the label's text key.
struct RowLook {
  GlobalId id;
  bool logScale;
  QString (*formatter)(double);
  const char* labelKey;
};

constexpr RowLook rowLooks[] = {
    {GlobalId::Pitch, false, _fmtX, "paramPitch"},
    {GlobalId::Rhythm, true, _fmtX, "paramRhythm"},
    {GlobalId::ModDepth, false, _fmtX, "paramModDepth"},
    {GlobalId::FilterCutoff, true, _fmtHz, "paramFilterCutoff"},
    {GlobalId::Feedback, false, _fmtPct, "paramFeedback"},
    {GlobalId::Drive, false, _fmtX, "paramDrive"},
    {GlobalId::Volume, false, _fmtPct, "paramVolume"},
};

// The cutoff's engine clamp follows the sample rate; its slider ends at
// 20 kHz, below the clamp at every rate the engine runs at.
constexpr double cutoffSliderMax = 20000.0;

// The double of the decimal that the engine's table writes for a clamp
// (0.9f gives 0.9, not 0.89999997615814209): the shortest text that reads
// back as the same float, read as a double.
double decimalOf(float bound) {
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, bound);
  double value = static_cast<double>(bound);
  std::from_chars(text, written.ptr, value);
  return value;
}

const RowLook& lookOf(GlobalId id) {
  for (const RowLook& look : rowLooks)
    if (look.id == id) return look;
  throw std::logic_error("a global control without a tuning row");
}

}  // namespace

const QList<GlobalParamDef>& paramDefs() {
  // The engine's controls in its sending order, each with its range.
  static const QList<GlobalParamDef> defs = [] {
    QList<GlobalParamDef> rows;
    for (const GlobalId id : tonalith::kGlobalSendingOrder) {
      const tonalith::GlobalParamInfo& info = tonalith::global_info(id);
      const RowLook& look = lookOf(id);
      const double max = info.high_is_share_of_rate ? cutoffSliderMax : decimalOf(info.high);
      rows.append({id, globalName(id), decimalOf(info.low), max, look.logScale, look.formatter,
                   QString::fromLatin1(look.labelKey)});
    }
    return rows;
  }();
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
  const GlobalParamDef* def = paramDef(key);
  return def ? TextSource::plainText(texts, def->labelKey) : key;
}

double valueOf(const GlobalValues& values, const QString& key) {
  for (const auto& [name, value] : values)
    if (name == key) return value;
  const GlobalParamDef* def = paramDef(key);
  return def ? def->min : 0.0;
}

}  // namespace tuningPanel
