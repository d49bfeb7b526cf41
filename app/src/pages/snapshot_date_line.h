#pragma once

#include "app/l10n/generated/app_localizations.h"
#include "app/src/services/sound_preset.h"

#include <QString>

// The date line of a snapshot's row, from the fields of `createdAt` as
// stored: month/day hour:minute, only the minute with two digits (9:05 on
// 7 March gives 3/7 9:05).
QString snapshotDateText(const IsoDateTime& createdAt);
// The date text, or with a recording length `snapshotDateRec` of the date
// text and the whole seconds.
QString snapshotDateLine(const SoundPreset& preset, const AppLocalizations& texts);
