#include "app/src/pages/snapshot_date_line.h"

#include "app/src/pages/recording_rules.h"

QString snapshotDateText(const IsoDateTime& createdAt) {
  // The stored text, not a QDateTime: a local time that a clock change
  // skipped must still read as it was saved. Its shape is
  // [sign]year-MM-ddTHH:mm:ss.fff..., so the fields sit at fixed places
  // around the "T".
  const QString text = createdAt.toString();
  const auto t = text.indexOf(QLatin1Char('T'));
  const int month = text.mid(t - 5, 2).toInt();
  const int day = text.mid(t - 2, 2).toInt();
  const int hour = text.mid(t + 1, 2).toInt();
  const QString minute = text.mid(t + 4, 2);
  return QStringLiteral("%1/%2 %3:%4").arg(month).arg(day).arg(hour).arg(minute);
}

QString snapshotDateLine(const SoundPreset& preset, const AppLocalizations& texts) {
  const QString date = snapshotDateText(preset.createdAt);
  if (!preset.durationSeconds) return date;
  return texts.snapshotDateRec(date, recording::wholeSeconds(*preset.durationSeconds));
}
