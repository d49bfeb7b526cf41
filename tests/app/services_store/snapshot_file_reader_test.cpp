/*
 * Compares readSnapshotFile with the whole-tree reading from snapshot_file_outcomes.h over many
 * snapshot file texts. For each case, both must refuse the file, or both must read equal snapshot
 * lists and equal counts of left-out elements. The texts are built from kEntry, a single valid
 * entry, through entryWith, which swaps one fragment, so each case differs from a good file in one
 * place. Two further tests check that the reader reads back what SoundPreset::toJson writes, and
 * that it copes with arrays nested 200000 deep.
 */
#include "app/src/services/snapshot_file_reader.h"

#include "snapshot_file_outcomes.h"
#include "test_names.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <variant>

namespace {

using Json = nlohmann::ordered_json;

// A valid entry with every key, as the program writes it.
constexpr char kEntry[] =
    R"({"id":"1709647629123456","name":"Rain \"soft\" 雨","graphJson":"{\n  \"nodes\": []\n}",)"
    R"("seed":0,"globalParams":{"master_pitch":1.0,"master_volume":0.8},)"
    R"("wavPath":"/home/u/Documents/recordings/1709647629123456.wav","durationSeconds":10.0,)"
    R"("createdAt":"2024-03-05T14:07:09.123","tags":["rain","soft"]})";

using Outcome = SnapshotFileOutcome;

// An entry with one key's text replaced by another, or a whole file.
std::string entryWith(const std::string& from, const std::string& to) {
  // Only the first match of from is replaced.
  std::string entry = kEntry;
  const auto at = entry.find(from);
  // A from that is absent fails the running test and leaves kEntry unchanged, so a mistyped
  // fragment cannot quietly test the plain entry.
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) entry.replace(at, from.size(), to);
  return entry;
}

struct FileCase {
  const char* label;
  std::string text;
};

void PrintTo(const FileCase& c, std::ostream* out) {
  *out << plain(c.label);
}

class ReaderMatchesTheTree : public ::testing::TestWithParam<FileCase> {};

TEST_P(ReaderMatchesTheTree, File) {
  const std::string& text = GetParam().text;
  const Outcome tree = viaTree(text);
  const Outcome reader = viaReader(text);
  // Index 0 is ReadSnapshots and index 1 is the "refused" string. When both refuse, there is
  // nothing more to compare.
  ASSERT_EQ(tree.index(), reader.index()) << text;
  if (tree.index() == 0) {
    EXPECT_EQ(std::get<0>(reader), std::get<0>(tree)) << text;
  }
}

// These fragments are used as from-strings, so each must match kEntry's text character for
// character.
const std::string entry = kEntry;
const std::string replacedSeed = R"("seed":0)";
const std::string tags = R"("tags":["rain","soft"])";
const std::string params = R"("globalParams":{"master_pitch":1.0,"master_volume":0.8})";

// Whole-file refusals need text that is not a single JSON array with nothing after it, or that is
// not valid UTF-8. Per the labels, the later of two duplicate keys decides. A seed must be an
// integer that fits in 64 bits: 0.0, 0.5 and 9223372036854775808 leave the element out, while both
// int64 limits are read.
INSTANTIATE_TEST_SUITE_P(
    Files, ReaderMatchesTheTree,
    ::testing::Values(
        // Read alike.
        FileCase{"empty array", " [ ] "}, FileCase{"two entries", "[" + entry + "," + entry + "]"},
        FileCase{"byte-order mark", "\xEF\xBB\xBF[" + entry + "]"},
        FileCase{"spaces everywhere",
                 "[\n\t" + entryWith(R"(,"seed":0,)", " , \"seed\" :\r 0 ,") + " \n]"},
        FileCase{"integers as doubles",
                 "[" + entryWith(R"("durationSeconds":10.0)", R"("durationSeconds":10)") + "]"},
        FileCase{"nulls and missing keys",
                 "[" +
                     entryWith(R"(,"wavPath":"/home/u/Documents/recordings/1709647629123456.wav",)"
                               R"("durationSeconds":10.0)",
                               R"(,"durationSeconds":null)") +
                     "]"},
        FileCase{"null tags and params", "[" + entryWith(tags, R"("tags":null)") + "," +
                                             entryWith(params, R"("globalParams":null)") + "]"},
        FileCase{
            "tags of every kind",
            "[" +
                entryWith(tags, R"("tags":["a",1,-0,2.5,1e2,18446744073709551615,true,null,)"
                                R"([],{},[1,{"k\"":["x",{}],"b":null}],{"a":1,"b":2,"a":3}])") +
                "]"},
        FileCase{
            "unknown keys, deep",
            "[" + entryWith(replacedSeed, R"("extra":[[[{"x":[1,{"y":null}]}]]],"seed":0)") + "]"},
        FileCase{"zone in createdAt",
                 "[" + entryWith("14:07:09.123\"", "14:07:09.123456+02:00\"") + "]"},
        FileCase{"a key twice, the last one good",
                 "[" + entryWith(replacedSeed, R"("seed":0.5,"seed":-7)") + "]"},
        FileCase{"params twice and a name twice in them",
                 "[" +
                     entryWith(params, R"("globalParams":{"x":"bad"},)"
                                       R"("globalParams":{"b":1,"a":2,"b":3})") +
                     "]"},
        FileCase{"tags twice", "[" + entryWith(tags, R"("tags":{},"tags":["z"])") + "]"},
        FileCase{"extreme seeds",
                 "[" + entryWith(replacedSeed, R"("seed":9223372036854775807)") + "," +
                     entryWith(replacedSeed, R"("seed":-9223372036854775808)") + "]"},
        // The whole file refused alike.
        FileCase{"not JSON", "not json"}, FileCase{"nothing", ""}, FileCase{"an object", entry},
        FileCase{"a number", "5"}, FileCase{"cut short", "[" + entry},
        FileCase{"trailing comma", "[" + entry + ",]"},
        FileCase{"trailing text", "[" + entry + "] x"},
        FileCase{"bad UTF-8", "[" + entryWith("Rain", "R\xff\xfe") + "]"},
        // One element left out alike, the others read.
        FileCase{"an element that is a number", "[1," + entry + "]"},
        FileCase{"a nested array", "[[[1],{}]," + entry + "]"},
        FileCase{"a key twice, the last one bad",
                 "[" + entryWith(replacedSeed, R"("seed":0,"seed":0.5)") + "]"},
        FileCase{"seed with a fraction", "[" + entryWith(replacedSeed, R"("seed":0.0)") + "]"},
        FileCase{"seed too large",
                 "[" + entryWith(replacedSeed, R"("seed":9223372036854775808)") + "]"},
        FileCase{"seed missing", "[" + entryWith(R"(,"seed":0)", "") + "]"},
        FileCase{"seed null", "[" + entryWith(replacedSeed, R"("seed":null)") + "]"},
        FileCase{"seed an object", "[" + entryWith(replacedSeed, R"("seed":{"a":0})") + "]"},
        FileCase{"id a number",
                 "[" + entryWith(R"("1709647629123456","name")", R"(7,"name")") + "]"},
        FileCase{"name an array", "[" + entryWith(R"("Rain \"soft\" 雨")", "[\"x\"]") + "]"},
        FileCase{"graph document as an object",
                 "[" + entryWith(R"("{\n  \"nodes\": []\n}")", R"({"nodes":[]})") + "]"},
        FileCase{"createdAt missing",
                 "[" + entryWith(R"(,"createdAt":"2024-03-05T14:07:09.123")", "") + "]"},
        FileCase{"createdAt not a date", "[" + entryWith("2024-03-05T14:07:09.123", "soon") + "]"},
        FileCase{"param a string",
                 "[" + entryWith(params, R"("globalParams":{"master_volume":"0.8"})") + "]"},
        FileCase{"param null", "[" + entryWith(params, R"("globalParams":{"a":1,"b":null})") + "]"},
        FileCase{"param an array", "[" + entryWith(params, R"("globalParams":{"a":[1]})") + "]"},
        FileCase{"params an array", "[" + entryWith(params, R"("globalParams":[1])") + "]"},
        FileCase{"params a number", "[" + entryWith(params, R"("globalParams":1)") + "]"},
        FileCase{
            "wavPath a number",
            "[" + entryWith(R"("/home/u/Documents/recordings/1709647629123456.wav")", "5") + "]"},
        FileCase{
            "wavPath an array",
            "[" + entryWith(R"("/home/u/Documents/recordings/1709647629123456.wav")", "[]") + "]"},
        FileCase{"duration a string", "[" + entryWith("10.0", R"("10")") + "]"},
        FileCase{"tags a string", "[" + entryWith(tags, R"("tags":"rain")") + "]"},
        FileCase{"tags an object", "[" + entryWith(tags, R"("tags":{"a":"b"})") + "]"},
        FileCase{"a good entry, then a bad one",
                 "[" + entry + "," + entryWith(replacedSeed, R"("seed":"0")") + "]"},
        FileCase{"six good entries around a seed of 0.5",
                 "[" + entry + "," + entry + "," + entry + "," +
                     entryWith(replacedSeed, R"("seed":0.5)") + "," + entry + "," + entry + "," +
                     entry + "]"}),
    [](const ::testing::TestParamInfo<FileCase>& info) {
      // gtest accepts only letters, digits and underscores in parameter names, so every other
      // character becomes '_'. Two labels that map to the same name would be rejected as
      // duplicates.
      std::string name;
      for (const char c : std::string(info.param.label)) name += std::isalnum(c) ? c : '_';
      return name;
    });

TEST(SnapshotFileReader, ReadsWhatTheProgramWrites) {
  // other clears wavPath, durationSeconds and globalParams, so the file also holds an entry
  // written without those fields.
  const SoundPreset preset = SoundPreset::fromJson(Json::parse(kEntry));
  SoundPreset other = preset.copyWith({});
  other.wavPath.reset();
  other.durationSeconds.reset();
  other.globalParams.clear();
  // dump() without an indent gives compact text, one entry after another in a single array.
  const std::string file = "[" + preset.toJson().dump() + "," + other.toJson().dump() + "]";
  const QList<SoundPreset> read =
      readSnapshotFile(QByteArrayView(file.data(), static_cast<qsizetype>(file.size()))).snapshots;
  EXPECT_EQ(read, QList<SoundPreset>({preset, other}));
  // graphJson must stay the embedded text, with its newline and spaces, not a reparsed document.
  EXPECT_EQ(read.first().graphJson, QByteArrayLiteral("{\n  \"nodes\": []\n}"));
}

TEST(SnapshotFileReader, NestingDeeperThanAStackCouldFollow) {
  // 200000 '[' followed by as many ']' make one valid array nested that deep.
  const std::string deep(200000, '[');
  const std::string nested = deep + std::string(deep.size(), ']');
  // The first entry carries the nested array as a tag element and the second carries it as an
  // unknown key, and both entries must be read.
  const std::string file = "[" + entryWith(tags, R"("tags":[)" + nested + "]") + "," +
                           entryWith(replacedSeed, R"("seed":0,"extra":)" + nested) + "]";
  const QList<SoundPreset> read =
      readSnapshotFile(QByteArrayView(file.data(), static_cast<qsizetype>(file.size()))).snapshots;
  ASSERT_EQ(read.size(), 2);
  // The nested array becomes one tag whose text equals the nested JSON exactly as written.
  EXPECT_EQ(read[0].tags, QStringList{QString::fromStdString(nested)});
}

}  // namespace
