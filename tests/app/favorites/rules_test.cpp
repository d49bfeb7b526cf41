// The rules with numbers and texts of saving, recording and the favourites
// sheet, as tables.
#include "app/l10n/text_language.h"
#include "app/src/pages/file_place.h"
#include "app/src/pages/recording_files.h"
#include "app/src/pages/recording_rules.h"
#include "app/src/pages/snapshot_date_line.h"
#include "app/src/pages/tag_list.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Each case traces splitTags: the pieces between commas are trimmed of spaces, tabs and newlines,
// empty pieces vanish, and order, case and repeats are kept. For example, " a,, b , a" splits into
// " a", "", " b ", " a", trims to a, "", b, a, and the empty piece is dropped.
TEST(TagList, SplitTrimsDropsEmptyPiecesAndKeepsOrderAndDuplicates) {
  const struct {
    QString text;
    QStringList tags;
  } cases[] = {
      {" a,, b , a", {"a", "b", "a"}},
      {"", {}},
      {" , ,", {}},
      {"rain", {"rain"}},
      {"B,a", {"B", "a"}},
      {"\tdeep drone \n, Rain", {"deep drone", "Rain"}},
      {"a,b,", {"a", "b"}},
  };
  // All cases share one assertion, so the streamed input names the case that failed.
  for (const auto& c : cases) EXPECT_EQ(splitTags(c.text), c.tags) << c.text.toStdString();
}

TEST(TagList, JoinUsesCommaAndSpace) {
  EXPECT_EQ(joinTags({"a", "b"}), "a, b");
  EXPECT_EQ(joinTags({}), "");
  // Joining and then splitting gives the tags back. The ", " separator is removed again by the
  // trim, while an inner space such as the one in "x y" survives.
  EXPECT_EQ(splitTags(joinTags({"x y", "z"})), QStringList({"x y", "z"}));
}

// The value is snapped to the nearest multiple of five, and a half step goes up for these positive
// values. For example, 7.4 is 1.48 steps and gives 5, 7.5 is 1.5 steps and gives 10, and 302.5 is
// 60.5 steps and gives 305.
TEST(RecordingRules, SliderSnapsToStepsOfFiveHalvesAwayFromZero) {
  const struct {
    double value, seconds;
  } cases[] = {
      {5, 5}, {7.4, 5}, {7.5, 10}, {10, 10}, {12.49, 10}, {597.5, 600}, {600, 600}, {302.5, 305},
  };
  for (const auto& c : cases) EXPECT_EQ(recording::snapSheetSeconds(c.value), c.seconds) << c.value;
  // 119 divisions between the ends: every step is 5 s.
  EXPECT_EQ((recording::sheetMaxSeconds - recording::sheetMinSeconds) / recording::sheetDivisions,
            recording::sheetStepSeconds);
}

// clampSeconds keeps a length within 1 to 600. Zero, fractions below one, negatives and minus
// infinity become 1, anything above 600 including infinity becomes 600, and NaN is expected to
// land on the low end, 1.
TEST(RecordingRules, RecordingLengthIsClampedToOneToSixHundred) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double asked, seconds;
  } cases[] = {{0, 1},       {-3, 1},    {0.5, 1},   {1, 1},    {10, 10}, {600, 600},
               {600.5, 600}, {1e9, 600}, {inf, 600}, {-inf, 1}, {nan, 1}};
  for (const auto& c : cases) EXPECT_EQ(recording::clampSeconds(c.asked), c.seconds) << c.asked;
}

TEST(RecordingRules, LabelsRoundAndMessagesCut) {
  const struct {
    double seconds;
    qint64 nearest, whole;
  } cases[] = {{10, 10, 10}, {9.5, 10, 9}, {9.49, 9, 9}, {599.9, 600, 599}, {1, 1, 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(recording::nearestSeconds(c.seconds), c.nearest) << c.seconds;
    EXPECT_EQ(recording::wholeSeconds(c.seconds), c.whole) << c.seconds;
  }
}

// Builds a local-time IsoDateTime from calendar fields. The optional micro adds microseconds below
// the millisecond, which lets the cases show that the formatters drop every sub-second part.
IsoDateTime localTime(int year, int month, int day, int hour, int minute, int second, int milli,
                      int micro = 0) {
  return IsoDateTime::fromQDateTime(
      QDateTime(QDate(year, month, day), QTime(hour, minute, second, milli), Qt::LocalTime), micro);
}

// The stamp zero-pads every field, separates the time fields with hyphens and drops milliseconds
// and microseconds. Shared files get the record_ prefix, snapshot files are named by their id
// alone, and recordings go in a recordings subfolder of the given folder.
TEST(RecordingFiles, NamesAndStamp) {
  EXPECT_EQ(recording::fileStamp(localTime(2026, 12, 14, 9, 5, 7, 123, 456)),
            "2026-12-14T09-05-07");
  EXPECT_EQ(recording::fileStamp(localTime(2026, 1, 2, 11, 2, 3, 0)), "2026-01-02T11-02-03");
  EXPECT_EQ(recording::sharedFileName("2026-12-14T09-05-07", "wav"),
            "record_2026-12-14T09-05-07.wav");
  EXPECT_EQ(recording::snapshotFileName("1765700707123456", "flac"), "1765700707123456.flac");
  EXPECT_EQ(recording::folderIn("/home/u/Documents"), "/home/u/Documents/recordings");
}

// Month, day and hour are written without leading zeros and minutes always with two digits.
// Seconds and finer are cut, as 23:59:59.999 showing 23:59 proves, and a signed five-digit year
// still parses.
TEST(SnapshotDateLine, MonthDayHourWithoutZerosMinuteWithTwoDigits) {
  const struct {
    IsoDateTime createdAt;
    QString text;
  } cases[] = {
      {localTime(2026, 3, 7, 9, 5, 0, 0), "3/7 9:05"},
      {localTime(2026, 12, 31, 23, 59, 59, 999, 999), "12/31 23:59"},
      {localTime(2026, 1, 1, 0, 0, 0, 0), "1/1 0:00"},
      // As stored: a time read with a zone keeps its UTC fields.
      {*IsoDateTime::parse("2026-10-05T18:40:00Z"), "10/5 18:40"},
      {*IsoDateTime::parse("+12026-10-05T08:04:00.000"), "10/5 8:04"},
  };
  for (const auto& c : cases) EXPECT_EQ(snapshotDateText(c.createdAt), c.text);
}

// Without durationSeconds only the date shows. With a length, the language's pattern adds a
// separator and the whole seconds, so 9.99 reads 9s rather than 10s.
TEST(SnapshotDateLine, RecordingLengthUsesTheLanguagesPattern) {
  SoundPreset preset;
  preset.createdAt = localTime(2026, 3, 7, 9, 5, 0, 0);
  EXPECT_EQ(snapshotDateLine(preset, *textsInLanguage("en")), "3/7 9:05");
  preset.durationSeconds = 10.0;
  EXPECT_EQ(snapshotDateLine(preset, *textsInLanguage("en")), "3/7 9:05 · rec 10s");
  EXPECT_EQ(snapshotDateLine(preset, *textsInLanguage("de")), "3/7 9:05 · Aufn. 10s");
  preset.durationSeconds = 9.99;
  EXPECT_EQ(snapshotDateLine(preset, *textsInLanguage("zh")), "3/7 9:05 · 录音 9s");
  // A language without texts of its own reads English.
  EXPECT_EQ(snapshotDateLine(preset, *textsInLanguage("ko")), "3/7 9:05 · rec 9s");
}

// filePlace splits a path into folder and file name, writing the home folder as "~" only when it
// matches whole folder names. A sibling such as the home name plus "2", or a parent of home, keeps
// its full path. A trailing slash on home is ignored, and a home of "/" or an empty home replaces
// nothing.
TEST(FilePlace, TheHomeFolderIsATildeAtAWholeFolderName) {
  struct Case {
    const char* path;
    const char* home;
    const char* folder;
    const char* name;
  };
  const Case cases[] = {
      {"/home/anna/Documents/recordings/record_1.wav", "/home/anna", "~/Documents/recordings",
       "record_1.wav"},
      {"/home/anna/take.flac", "/home/anna", "~", "take.flac"},
      {"/home/anna/take.flac", "/home/anna/", "~", "take.flac"},
      {"/home/anna2/take.wav", "/home/anna", "/home/anna2", "take.wav"},
      {"/home/take.wav", "/home/anna", "/home", "take.wav"},
      {"/take.wav", "/home/anna", "/", "take.wav"},
      {"/srv/take.wav", "/", "/srv", "take.wav"},
      {"/srv/take.wav", "", "/srv", "take.wav"},
      {"/home/anna//Documents/./x/../$(rm -rf ~) 1.wav", "/home/anna", "~/Documents",
       "$(rm -rf ~) 1.wav"},
  };
  // The last case shows that the folder part is normalized (the doubled slash, "." and ".."
  // resolved), while the file name is kept exactly as written, shell characters and spaces
  // included.
  for (const Case& c : cases) {
    EXPECT_EQ(filePlace(QString::fromUtf8(c.path), QString::fromUtf8(c.home)),
              (FilePlace{QString::fromUtf8(c.folder), QString::fromUtf8(c.name)}))
        << c.path << " in " << c.home;
  }
}

}  // namespace
