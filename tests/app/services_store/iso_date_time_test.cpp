/*
 * Tests IsoDateTime::parse and toString as a round trip over a table of accepted and refused
 * strings, and tests fromMicrosecondsSinceEpoch for local and UTC output. Each row gives the input
 * and either the exact text toString must produce, or nullptr when parse must refuse it. In the
 * table, written values carry three to six fraction digits, and zoned inputs come back converted
 * to UTC and marked Z.
 */
#include "app/src/services/iso_date_time.h"
#include "test_names.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct DateCase {
  const char* text;
  const char* written;  // nullptr: refused
};

// gtest calls this to show a parameter in test names and failure output.
void PrintTo(const DateCase& c, std::ostream* out) {
  *out << plain(c.text);
}

class IsoDateTimeParse : public ::testing::TestWithParam<DateCase> {};

TEST_P(IsoDateTimeParse, ReadsAndWritesBack) {
  const DateCase& c = GetParam();
  const std::optional<IsoDateTime> parsed = IsoDateTime::parse(QString::fromUtf8(c.text));
  if (c.written == nullptr) {
    // gtest builds the streamed message only when the assertion fails, that is only when parsed
    // holds a value, so the dereference has a value to read.
    EXPECT_FALSE(parsed) << c.text << " read as " << parsed->toString().toStdString();
  } else {
    ASSERT_TRUE(parsed) << c.text;
    EXPECT_EQ(parsed->toString().toStdString(), c.written);
  }
}

// A seven-digit fraction is cut, not rounded: .1234567 becomes .123456. A comma works as the
// decimal mark, and missing seconds read as 00. An offset is subtracted, so 14:07:09+0530 gives
// 08:37:09Z, and 23:30 at -01:00 on Dec 31 carries into the next year.
INSTANTIATE_TEST_SUITE_P(
    Forms, IsoDateTimeParse,
    ::testing::Values(
        // Local values come back exactly as written.
        DateCase{"2024-03-05T14:07:09.123", "2024-03-05T14:07:09.123"},
        DateCase{"2024-03-05T14:07:09.000", "2024-03-05T14:07:09.000"},
        DateCase{"2024-03-05T14:07:09.123456", "2024-03-05T14:07:09.123456"},
        DateCase{"2024-03-05T14:07:09.000001", "2024-03-05T14:07:09.000001"},
        DateCase{"2024-03-05T14:07:09.1234567", "2024-03-05T14:07:09.123456"},
        DateCase{"2024-03-05T14:07:09,5", "2024-03-05T14:07:09.500"},
        DateCase{"2024-03-05T14:07:09", "2024-03-05T14:07:09.000"},
        DateCase{"2024-03-05 14:07", "2024-03-05T14:07:00.000"},
        DateCase{"20240305T140709", "2024-03-05T14:07:09.000"},
        DateCase{"2024-02-29T23:59:59.999", "2024-02-29T23:59:59.999"},
        DateCase{"0800-01-01T00:00:00.000", "0800-01-01T00:00:00.000"},
        // The covered range: 100 000 000 days either side of 1970.
        DateCase{"+275760-09-13T00:00:00", "+275760-09-13T00:00:00.000"},
        DateCase{"-271821-04-20T00:00:00Z", "-271821-04-20T00:00:00.000Z"},
        DateCase{"+275760-09-13T00:00:00.001", nullptr},
        DateCase{"+299999-12-31T23:59:59", nullptr}, DateCase{"-299999-01-01T00:00:00", nullptr},
        // A zone makes the value UTC.
        DateCase{"2024-03-05T14:07:09Z", "2024-03-05T14:07:09.000Z"},
        DateCase{"2024-03-05T14:07:09.250z", "2024-03-05T14:07:09.250Z"},
        DateCase{"2024-03-05T14:07:09+02:00", "2024-03-05T12:07:09.000Z"},
        DateCase{"2024-03-05T14:07:09+0530", "2024-03-05T08:37:09.000Z"},
        DateCase{"2024-03-05T14:07:09-05", "2024-03-05T19:07:09.000Z"},
        DateCase{"2024-12-31T23:30:00-01:00", "2025-01-01T00:30:00.000Z"},
        DateCase{"2024-03-01T00:30:00+01:00", "2024-02-29T23:30:00.000Z"},
        // Not dates and times, or fields out of range.
        DateCase{"", nullptr}, DateCase{"yesterday", nullptr},
        DateCase{"2024-03-05T14:07:09.123\n", nullptr}, DateCase{"2024-13-01T00:00:00", nullptr},
        DateCase{"2023-02-29T00:00:00", nullptr}, DateCase{"2024-04-31T00:00:00", nullptr},
        DateCase{"2024-03-05T24:00:00", nullptr}, DateCase{"2024-03-05T14:60:00", nullptr},
        DateCase{"2024-03-05T14:07:09+25:00", nullptr},
        DateCase{"2024-03-05T14:07:09 PST", nullptr}, DateCase{"24-03-05T14:07:09", nullptr}));

// 1700000000123456 microseconds is 1700000000 seconds plus 123456 microseconds. The local form is
// checked against QDateTime at millisecond precision, with the last three microsecond digits
// appended.
TEST(IsoDateTime, LocalTimeOfAnInstantKeepsItsMicroseconds) {
  const std::int64_t micros = 1'700'000'000'123'456;
  const IsoDateTime local = IsoDateTime::fromMicrosecondsSinceEpoch(micros);
  const QDateTime expected = QDateTime::fromMSecsSinceEpoch(micros / 1000, Qt::LocalTime);
  EXPECT_FALSE(local.isUtc());
  EXPECT_EQ(local.toString(), expected.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + "456");
  EXPECT_EQ(local.toQDateTime(), expected);
  EXPECT_EQ(local.microsecond(), 456);

  EXPECT_EQ(IsoDateTime::fromMicrosecondsSinceEpoch(micros, true).toString(),
            "2023-11-14T22:13:20.123456Z");
  // -1 microsecond must land in the previous second, at .999999, so the conversion floors rather
  // than truncating toward zero.
  EXPECT_EQ(IsoDateTime::fromMicrosecondsSinceEpoch(-1, true).toString(),
            "1969-12-31T23:59:59.999999Z");
}

}  // namespace
