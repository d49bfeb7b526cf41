/*
 * Checks that encodeSnapshotFile writes a list exactly as each snapshot's own toJson().dump()
 * output joined inside brackets, and that scanSnapshotFile reads that text back. samples() adds
 * two edge presets to the typical one. The first has the smallest seed and nothing optional. The
 * second has every ASCII byte, multi-byte characters, a repeated param name and extreme doubles.
 * Further tests require the encoder to throw SnapshotFormatError for non-finite numbers and
 * invalid UTF-8. A file of over 8 MiB must scan back whole and in order, and one bad seed near its
 * end must make the whole scan give nothing.
 */
#include "app/src/services/snapshot_file_writer.h"
#include "app/src/services/snapshot_file_scanner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

SoundPreset typical() {
  return SoundPreset{
      .id = QStringLiteral("1709647629123456"),
      .name = QStringLiteral("Rain"),
      .graphJson = QByteArrayLiteral("{\n  \"nodes\": []\n}"),
      .seed = 0,
      .globalParams = {{QStringLiteral("master_pitch"), 1.0},
                       {QStringLiteral("master_volume"), 0.8}},
      .wavPath = QStringLiteral("/home/u/Documents/recordings/1709647629123456.wav"),
      .durationSeconds = 10.0,
      .createdAt = IsoDateTime::fromMicrosecondsSinceEpoch(1709647629123456),
      .tags = {QStringLiteral("rain"), QStringLiteral("soft")},
  };
}

// Every byte below 0x80, and characters of two, three and four bytes.
QByteArray everyKindOfCharacter() {
  QByteArray text;
  // Bytes 1 through 0x7F, including every control character, which the writer must escape.
  for (int byte = 1; byte < 0x80; ++byte) text += static_cast<char>(byte);
  // NUL is appended on its own after the loop, so all 128 ASCII values end up in the text.
  text += '\0';
  return text + "\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8C\xA7 雨 \xD9\x84";
}

QList<SoundPreset> samples() {
  QList<SoundPreset> list;
  list.append(typical());
  SoundPreset bare = typical();
  bare.globalParams.clear();
  bare.wavPath.reset();
  bare.durationSeconds.reset();
  bare.tags.clear();
  // Written as a subtraction because 9223372036854775808 does not fit in a signed 64-bit literal,
  // so negating it would not give the smallest value.
  bare.seed = -9223372036854775807 - 1;
  bare.createdAt = IsoDateTime::fromMicrosecondsSinceEpoch(1709647629123000, true);
  list.append(bare);
  SoundPreset odd = typical();
  odd.graphJson = everyKindOfCharacter();
  odd.name = QString::fromUtf8(everyKindOfCharacter());
  // A tag holding every ASCII byte, then an empty tag, which must survive as an empty string.
  odd.tags = {QString::fromUtf8(everyKindOfCharacter()), QString()};
  odd.wavPath = QStringLiteral("/tmp/\"quoted\"\\path.wav");
  // A double that needs its full significant digits to round-trip.
  odd.durationSeconds = 9.999999999999998;
  odd.seed = 9223372036854775807;
  // "b" appears twice. The values also include -0.0, 1e21, the smallest subnormal double, 1e-7 and
  // the largest finite double under an empty key.
  odd.globalParams = {{QStringLiteral("b"), 0.1},  {QStringLiteral("a"), -0.0},
                      {QStringLiteral("b"), 1e21}, {QStringLiteral("c"), 5e-324},
                      {QStringLiteral("d"), 1e-7}, {QStringLiteral(""), 1.7976931348623157e308}};
  list.append(odd);
  return list;
}

// The file is the snapshots' own dumps between commas, and reads back
// whole by the quick way.
TEST(SnapshotFileWriter, WritesTheDumpsOfTheSnapshotsAndReadsBackQuickly) {
  const QList<SoundPreset> list = samples();
  std::string dumps = "[";
  for (const SoundPreset& preset : list) {
    // A comma goes before every element but the first; size above 1 means something already
    // follows the opening bracket.
    if (dumps.size() > 1) dumps += ',';
    dumps += preset.toJson().dump();
    // A single-preset list must encode to that preset's dump in brackets.
    EXPECT_EQ(encodeSnapshotFile({preset}), "[" + preset.toJson().dump() + "]");
  }
  dumps += ']';
  const std::string text = encodeSnapshotFile(list);
  EXPECT_EQ(text, dumps);
  // An empty list encodes as "[]".
  EXPECT_EQ(encodeSnapshotFile({}), "[]");

  const auto read =
      scanSnapshotFile(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
  ASSERT_TRUE(read.has_value());
  // A name given twice in the values was merged on the way out.
  QList<SoundPreset> expected = list;
  // The surviving "b" holds the later value, 1e21, but keeps the place of the first "b".
  expected[2].globalParams = {{QStringLiteral("b"), 1e21},
                              {QStringLiteral("a"), -0.0},
                              {QStringLiteral("c"), 5e-324},
                              {QStringLiteral("d"), 1e-7},
                              {QStringLiteral(""), 1.7976931348623157e308}};
  EXPECT_EQ(*read, expected);
}

TEST(SnapshotFileWriter, RefusesWhatTheFileCannotHold) {
  SoundPreset infinite = typical();
  infinite.globalParams.append({QStringLiteral("x"), std::numeric_limits<double>::infinity()});
  SoundPreset notANumber = typical();
  notANumber.durationSeconds = std::nan("");
  SoundPreset notUtf8 = typical();
  notUtf8.graphJson = QByteArrayLiteral("{\"a\": \"\xC0\x80\"}");
  for (const SoundPreset& preset : {infinite, notANumber, notUtf8}) {
    // The bad preset follows a good one, yet the whole call throws rather than writing a partial
    // file.
    EXPECT_THROW(encodeSnapshotFile({typical(), preset}), SnapshotFormatError);
  }
  EXPECT_ANY_THROW(notUtf8.toJson().dump());  // as the library itself would
}

// A file of many mebibytes is read in runs at the same time: they join up
// into the list in its order, and one bad snapshot anywhere gives up on all.
TEST(SnapshotFileScanner, ReadsALargeFileInRunsThatJoinUp) {
  QList<SoundPreset> list;
  for (int i = 0; i < 3000; ++i) {
    SoundPreset preset = typical();
    preset.id = QString::number(i);
    // About 4 KB of one letter, plus a newline and a quote that each need escaping. Over 3000
    // entries this gives roughly 12 MB, past the 8 MiB checked below.
    preset.graphJson = QByteArray(4000 + i % 7, static_cast<char>('a' + i % 26)) + "\n\"";
    list.append(preset);
  }
  std::string text = encodeSnapshotFile(list);
  // 8u << 20 is 8 MiB (8388608 bytes).
  ASSERT_GT(text.size(), 8u << 20);
  const auto read =
      scanSnapshotFile(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(*read, list);

  // The entry with id 2900 lies near the end of the file.
  const std::size_t late = text.find(R"({"id":"2900")");
  ASSERT_NE(late, std::string::npos);
  // The first "seed":0 after that point is the 8-byte text replaced, leaving a fractional seed in
  // one late entry.
  text.replace(text.find(R"("seed":0)", late), 8, R"("seed":0.5)");
  // One bad entry makes the whole scan return no value, not a shorter list.
  EXPECT_FALSE(scanSnapshotFile(QByteArrayView(text.data(), static_cast<qsizetype>(text.size()))));
}

}  // namespace
