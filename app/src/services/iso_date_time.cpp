/*
 * Converts between ISO 8601 text, Qt date-times and one count of wall-clock microseconds since
 * 1970-01-01T00:00, tagged local or UTC. Dates map to and from day counts by era arithmetic over
 * 400-year cycles of 146097 days, with a year 0, and QDate is used only at the Qt boundary.
 * floorDiv splits negative counts into a lower whole unit and a non-negative remainder. Parsing
 * refuses out-of-range fields and any result beyond maxWallMicros.
 */
#include "app/src/services/iso_date_time.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

#include <cstdlib>

namespace {

constexpr std::int64_t microsPerMilli = 1000;
constexpr std::int64_t microsPerSecond = 1000 * microsPerMilli;
constexpr std::int64_t microsPerMinute = 60 * microsPerSecond;
constexpr std::int64_t microsPerHour = 60 * microsPerMinute;
constexpr std::int64_t microsPerDay = 24 * microsPerHour;
// The range a date-time value covers: 100 000 000 days either side of 1970.
constexpr std::int64_t maxWallMicros = 100'000'000 * microsPerDay;

// This rounds toward negative infinity, not zero: floorDiv(-1500, 1000) is -2, which leaves the
// non-negative remainder 500 that callers rely on.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// Proleptic Gregorian calendar with a year 0 (ISO 8601 numbering).
std::int64_t daysFromCivil(std::int64_t year, unsigned month, unsigned day) {
  // January and February count as the last months of the previous year, so each year runs from
  // March to February and a leap day falls at its end.
  year -= month <= 2;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const auto yearOfEra = static_cast<unsigned>(year - era * 400);
  const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // Subtracting the days from 0000-03-01 to 1970-01-01 puts day 0 at the epoch. For 1970-01-01,
  // era 4 gives 584388 and dayOfEra gives 135080, which sum to exactly 719468.
  return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

// A date of the proleptic Gregorian calendar.
struct CivilDate {
  std::int64_t year;
  unsigned month;
  unsigned day;
};

CivilDate civilFromDays(std::int64_t days) {
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
  const unsigned yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t year = static_cast<std::int64_t>(yearOfEra) + era * 400;
  const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const unsigned shiftedMonth = (5 * dayOfYear + 2) / 153;
  const unsigned day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
  const unsigned month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
  return {year + (month <= 2), month, day};
}

bool isLeapYear(std::int64_t year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

unsigned daysInMonth(std::int64_t year, unsigned month) {
  static constexpr unsigned days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // month must be 1..12 or the table is read out of range; parse checks the month before calling
  // this.
  return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

// QDate has no year 0: its year -1 is ISO year 0.
int qtYear(std::int64_t isoYear) {
  return static_cast<int>(isoYear <= 0 ? isoYear - 1 : isoYear);
}
std::int64_t isoYear(int qtYear) {
  return qtYear < 0 ? qtYear + 1 : qtYear;
}

std::int64_t wallMicrosOf(const QDate& date, const QTime& time, int extraMicros) {
  return daysFromCivil(isoYear(date.year()), static_cast<unsigned>(date.month()),
                       static_cast<unsigned>(date.day())) *
             microsPerDay +
         static_cast<std::int64_t>(time.msecsSinceStartOfDay()) * microsPerMilli + extraMicros;
}

QString padded(std::int64_t value, int width) {
  return QString::number(value).rightJustified(width, QLatin1Char('0'));
}

}  // namespace

IsoDateTime IsoDateTime::fromMicrosecondsSinceEpoch(std::int64_t micros, bool utc) {
  if (utc) return IsoDateTime(micros, true);
  const std::int64_t millis = floorDiv(micros, microsPerMilli);
  // floorDiv keeps extra in 0..999 before 1970: micros = -1 gives millis -1 and extra 999.
  const auto extra = static_cast<int>(micros - millis * microsPerMilli);
  return fromQDateTime(QDateTime::fromMSecsSinceEpoch(millis, Qt::LocalTime), extra);
}

IsoDateTime IsoDateTime::fromQDateTime(const QDateTime& dateTime, int extraMicros) {
  // Any spec other than Qt::UTC, fixed offsets included, is converted to local time and stored as
  // local.
  const bool utc = dateTime.timeSpec() == Qt::UTC;
  const QDateTime wall = utc ? dateTime : dateTime.toLocalTime();
  return IsoDateTime(wallMicrosOf(wall.date(), wall.time(), extraMicros), utc);
}

std::optional<IsoDateTime> IsoDateTime::parse(const QString& text) {
  static const QRegularExpression pattern(QRegularExpression::anchoredPattern(
      QStringLiteral(R"(([+-]?\d{4,6})-?(\d\d)-?(\d\d))"
                     R"((?:[ T](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?)"
                     R"(( ?[zZ]| ?([-+])(\d\d)(?::?(\d\d))?)?)?)")));
  const QRegularExpressionMatch match = pattern.match(text);
  if (!match.hasMatch()) return std::nullopt;

  // Groups that took no part capture empty text, which toLongLong reads as 0, so an omitted hour,
  // minute or second counts as zero.
  const auto number = [&](int group) { return match.captured(group).toLongLong(); };
  const std::int64_t year = number(1);
  const std::int64_t month = number(2);
  const std::int64_t day = number(3);
  const std::int64_t hour = number(4);
  const std::int64_t minute = number(5);
  const std::int64_t second = number(6);
  if (month < 1 || month > 12) return std::nullopt;
  // Checks the day against the month, leap years included: 2023-02-29 is refused and 2024-02-29
  // passes.
  if (day < 1 || day > daysInMonth(year, static_cast<unsigned>(month))) return std::nullopt;
  if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
  // Beyond the covered range anyway; and further out the microsecond count
  // below would overflow.
  if (year < -275760 || year > 275760) return std::nullopt;

  // Fraction digits past the microsecond are dropped, not rounded.
  const QString fraction = match.captured(7).left(6).leftJustified(6, QLatin1Char('0'));
  // The fraction was cut or padded to six digits, so ".5" reads as 500000 microseconds and
  // ".1234567" as 123456.
  const std::int64_t micros = fraction.toLongLong();

  std::int64_t wall =
      daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * microsPerDay +
      hour * microsPerHour + minute * microsPerMinute + second * microsPerSecond + micros;
  const bool hasZone = !match.captured(8).isEmpty();
  // "Z" fills group 8 but leaves group 9 empty, so it marks the value UTC without shifting it. A
  // missing minutes part reads as 0.
  if (hasZone && !match.captured(9).isEmpty()) {
    const std::int64_t offsetHours = number(10);
    const std::int64_t offsetMinutes = number(11);
    if (offsetHours > 23 || offsetMinutes > 59) return std::nullopt;
    const std::int64_t offset = offsetHours * microsPerHour + offsetMinutes * microsPerMinute;
    // The offset says how far the written time runs ahead of UTC, so it is taken off: 10:00+02:00
    // becomes 08:00 UTC, and 10:00-05:00 becomes 15:00.
    wall += match.captured(9) == QLatin1String("-") ? offset : -offset;
  }
  if (wall < -maxWallMicros || wall > maxWallMicros) return std::nullopt;
  return IsoDateTime(wall, hasZone);
}

QString IsoDateTime::toString() const {
  // floorDiv splits off a non-negative time of day, so a wall value of -1 reads as
  // 1969-12-31T23:59:59 with 999999 microseconds left.
  const std::int64_t days = floorDiv(_wallMicros, microsPerDay);
  std::int64_t rest = _wallMicros - days * microsPerDay;
  const CivilDate date = civilFromDays(days);
  const std::int64_t hour = rest / microsPerHour;
  rest %= microsPerHour;
  const std::int64_t minute = rest / microsPerMinute;
  rest %= microsPerMinute;
  const std::int64_t second = rest / microsPerSecond;
  rest %= microsPerSecond;

  QString year;
  // Years within ±9999 print as four digits, with a sign only when negative (-1 as "-0001").
  // Beyond that they print as six digits with a sign always (12345 as "+012345").
  if (date.year >= -9999 && date.year <= 9999) {
    year = (date.year < 0 ? QStringLiteral("-") : QString()) + padded(std::abs(date.year), 4);
  } else {
    year = (date.year < 0 ? QStringLiteral("-") : QStringLiteral("+")) +
           padded(std::abs(date.year), 6);
  }
  QString text = year + u'-' + padded(date.month, 2) + u'-' + padded(date.day, 2) + u'T' +
                 padded(hour, 2) + u':' + padded(minute, 2) + u':' + padded(second, 2) + u'.' +
                 padded(rest / microsPerMilli, 3);
  // rest holds the microseconds within the second, so 1500 prints ".001500" while 1000 prints just
  // ".001".
  if (rest % microsPerMilli != 0) text += padded(rest % microsPerMilli, 3);
  if (_utc) text += u'Z';
  return text;
}

QDateTime IsoDateTime::toQDateTime() const {
  const std::int64_t days = floorDiv(_wallMicros, microsPerDay);
  const std::int64_t rest = _wallMicros - days * microsPerDay;
  const CivilDate date = civilFromDays(days);
  // Digits below the millisecond are dropped, and qtYear maps ISO year 0 to QDate's year -1.
  return QDateTime(
      QDate(qtYear(date.year), static_cast<int>(date.month), static_cast<int>(date.day)),
      QTime::fromMSecsSinceStartOfDay(static_cast<int>(rest / microsPerMilli)),
      _utc ? Qt::UTC : Qt::LocalTime);
}

int IsoDateTime::microsecond() const {
  return static_cast<int>(_wallMicros - floorDiv(_wallMicros, microsPerMilli) * microsPerMilli);
}
