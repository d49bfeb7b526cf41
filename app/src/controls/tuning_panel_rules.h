#pragma once

#include "global_param_def.h"

#include "app/src/services/global_values.h"

#include <QList>
#include <QString>

class AppLocalizations;

// The rules of the tuning panel: its seven rows and the formatters of their values.
namespace tuningPanel {

// The rows in screen order: the engine's controls in its sending order
// (pitch, rhythm, modulation depth, filter cutoff, feedback, drive, volume),
// each with the slider range of its clamp.
const QList<GlobalParamDef>& paramDefs();
// The row of a key, or nullptr.
const GlobalParamDef* paramDef(const QString& key);

// Two decimals and "x": 1.0 → "1.00x".
QString _fmtX(double value);
// The nearest whole percent: 0.8 → "80%".
QString _fmtPct(double value);
// From 1000 on one decimal of kHz (1000 → "1.0 kHz"), below that whole Hz ("50 Hz").
QString _fmtHz(double value);

// The row's label in the given texts; an unknown key is shown as itself.
QString _paramLabel(const AppLocalizations& texts, const QString& key);

// The value a row shows: the value of `key` in `values`, or the row's
// minimum when the list has none.
double valueOf(const GlobalValues& values, const QString& key);

// `value` with exactly `decimals` places, taken from the double's exact
// decimal value with halves rounded away from zero.
QString fixedDecimals(double value, int decimals);

}  // namespace tuningPanel
