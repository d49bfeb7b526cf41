#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

// A wall-clock date and time with microseconds, either local or UTC. Kept as
// wall-clock fields rather than an instant so that a local time reads back
// exactly as it was written, whatever the time zone does in between.
class IsoDateTime {
 public:
  IsoDateTime() = default;  // 1970-01-01T00:00:00.000, local

  // The local (or UTC) date and time of an instant.
  static IsoDateTime fromMicrosecondsSinceEpoch(std::int64_t micros, bool utc = false);
  // Microsecond `extraMicros` (0..999) refines the millisecond of `dateTime`.
  static IsoDateTime fromQDateTime(const QDateTime& dateTime, int extraMicros = 0);

  // Reads an ISO 8601 date and time: extended or basic form, "T" or " "
  // between date and time, any number of fraction digits (micro-
  // seconds kept). A zone ("Z", "+hh", "+hh:mm", "+hhmm") turns the value into
  // that instant in UTC. Out-of-range fields are refused.
  static std::optional<IsoDateTime> parse(const QString& text);

  // "yyyy-MM-ddTHH:mm:ss.mmm", then three digits of microseconds when they
  // are not zero, then "Z" for a UTC value.
  QString toString() const;

  QDateTime toQDateTime() const;  // millisecond precision
  bool isUtc() const { return _utc; }
  int microsecond() const;  // 0..999 below the millisecond

  friend bool operator==(const IsoDateTime&, const IsoDateTime&) = default;

 private:
  IsoDateTime(std::int64_t wallMicros, bool utc) : _wallMicros(wallMicros), _utc(utc) {}

  std::int64_t _wallMicros = 0;  // since 1970-01-01T00:00 on this value's own clock
  bool _utc = false;
};
