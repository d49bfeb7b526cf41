/*
 * Checks that the quick snapshot scanner agrees with the whole-tree JSON reading, using a table of
 * file texts. Parts holds each field of one entry as raw JSON text, so a case can swap out exactly
 * one piece, and file and fileWith wrap the result in a one-entry array. Each ScanCase also says
 * whether scanSnapshotFile should take the text or decline it. For every case, the parameterised
 * test compares a taken result with viaTree. It also requires viaReader to end in the same outcome
 * kind as viaTree, and to give equal snapshots when the tree reading succeeds.
 */
#include "app/src/services/snapshot_file_scanner.h"
#include "app/src/services/snapshot_file_reader.h"

#include "snapshot_file_outcomes.h"
#include "test_names.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <variant>

namespace {

using Json = nlohmann::ordered_json;

// The parts of one entry laid out as the program writes it.
struct Parts {
  // Each field keeps its own JSON punctuation, such as the surrounding quotes here, so text() can
  // splice it in verbatim and a case can replace it with any JSON text, even a broken one.
  std::string id = R"("1709647629123456")";
  std::string name = R"("Rain")";
  // graphJson is JSON text carried inside a JSON string, so its inner quotes and its newline
  // appear escaped as \" and \n.
  std::string graph = R"("{\n  \"nodes\": []\n}")";
  // The seed is an unquoted integer; the cases below try its 64-bit ends, -0, a fraction, an
  // exponent and a leading space.
  std::string seed = "0";
  std::string params = R"({"master_pitch":1.0,"master_volume":0.8})";
  // wavPath and duration can be set to the bare text null, which gives the entry with no
  // recording.
  std::string wavPath = R"("/home/u/Documents/recordings/1709647629123456.wav")";
  std::string duration = "10.0";
  std::string createdAt = R"("2024-03-05T14:07:09.123")";
  // tags is spliced last, just before the closing brace, so a case can append a further key
  // through it.
  std::string tags = R"(["rain","soft"])";

  // The keys come out in one fixed order with no whitespace. The table relies on this: the same
  // entry with a space before a value or with two keys swapped is expected to be declined by the
  // scanner.
  std::string text() const {
    return R"({"id":)" + id + R"(,"name":)" + name + R"(,"graphJson":)" + graph + R"(,"seed":)" +
           seed + R"(,"globalParams":)" + params + R"(,"wavPath":)" + wavPath +
           R"(,"durationSeconds":)" + duration + R"(,"createdAt":)" + createdAt + R"(,"tags":)" +
           tags + "}";
  }
};

// Produces a file holding exactly one entry, with no whitespace around the array.
std::string file(const Parts& parts) {
  return "[" + parts.text() + "]";
}

// Change is any callable that takes Parts&. Starting from the defaults means each case differs
// from the typical entry only in the fields it sets.
template <typename Change>
std::string fileWith(Change change) {
  Parts parts;
  change(parts);
  return file(parts);
}

using Outcome = SnapshotFileOutcome;

// One row of the table. The label doubles as the printed parameter and, after sanitising, as the
// gtest case name.
struct ScanCase {
  const char* label;
  std::string text;
  bool quick;  // the scanner takes it; otherwise it leaves it to the general reader
};

// gtest finds this overload by argument-dependent lookup, so failures print the label through
// plain() rather than the whole file text.
void PrintTo(const ScanCase& c, std::ostream* out) {
  *out << plain(c.label);
}

// The fixture adds nothing; it only binds ScanCase as the parameter type for TEST_P.
class ScannerMatchesTheTree : public ::testing::TestWithParam<ScanCase> {};

// What the scanner returns is what the whole-tree reading gives, it takes
// the forms it should, and the reader as a whole agrees with the tree.
TEST_P(ScannerMatchesTheTree, File) {
  // The text is passed to the scanner as a view over the std::string's bytes, so it must outlive
  // the scan within this body.
  const std::string& text = GetParam().text;
  const Outcome tree = viaTree(text);
  const auto scanned =
      scanSnapshotFile(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
  // Both directions fail: declining a form marked quick, and taking a form that should be left to
  // the general reader.
  EXPECT_EQ(scanned.has_value(), GetParam().quick) << text;
  if (scanned) {
    // Index 0 of the outcome variant holds the successful ReadSnapshots. A file the scanner takes
    // must therefore also be one the tree reading accepts.
    ASSERT_EQ(tree.index(), 0u) << text;
    // The scanner's list is wrapped in ReadSnapshots so it compares with the tree's result as a
    // whole.
    EXPECT_EQ(ReadSnapshots{*scanned}, std::get<0>(tree)) << text;
  }
  // viaReader runs the complete reader on the same text. This holds it to the tree's verdict on
  // declined cases as well as taken ones.
  const Outcome reader = viaReader(text);
  ASSERT_EQ(reader.index(), tree.index()) << text;
  // Contents are compared only for success; for a refusal, matching the variant index is all that
  // is checked.
  if (tree.index() == 0) {
    EXPECT_EQ(std::get<0>(reader), std::get<0>(tree)) << text;
  }
}

// Cases are grouped into forms the scanner takes, forms it leaves to a reader that accepts them,
// and forms it leaves to a reader that refuses them.
INSTANTIATE_TEST_SUITE_P(
    Files, ScannerMatchesTheTree,
    ::testing::Values(
        // Taken by the scanner.
        ScanCase{"empty array", "[]", true},
        ScanCase{"two entries", "[" + Parts().text() + "," + Parts().text() + "]", true},
        ScanCase{"spaces around the array", " \n" + file(Parts()) + "\r\n\t", true},
        ScanCase{"escapes of every kind", fileWith([](Parts& p) {
                   p.name = R"("\" \\ \/ \b \f \n \r \t \u0041 \u00e9 \u20AC \u0000 \u001f")";
                 }),
                 true},
        ScanCase{"UTF-8 at the edges of its ranges", fileWith([](Parts& p) {
                   // Each sequence sits at a boundary of a UTF-8 length range or of the surrogate
                   // gap. An off-by-one in the scanner's range checks would therefore decline one
                   // of them while the tree accepts it.
                   p.name =
                       "\"\x7F \xC2\x80 \xDF\xBF \xE0\xA0\x80 \xED\x9F\xBF \xEE\x80\x80 "
                       "\xEF\xBF\xBF \xF0\x90\x80\x80 \xF4\x8F\xBF\xBF 雨\"";
                   // A four-byte character inside graphJson, which is itself escaped JSON text.
                   p.graph = "\"{\\\"name\\\": \\\"\xF0\x9F\x8C\xA7 rain\\\"}\"";
                   p.tags = "[\"ночь\",\"\xD9\x84\xD9\x8A\xD9\x84\"]";
                 }),
                 true},
        ScanCase{"numbers of every form", fileWith([](Parts& p) {
                   // d is the largest unsigned 64-bit value, e is one above it, and f is one below
                   // the smallest signed 64-bit value. The scanner must read out-of-range integers
                   // in params the same way the tree does, alongside -0, exponents and an explicit
                   // exponent plus sign.
                   p.params =
                       R"({"a":-0,"b":1E2,"c":-1.5e-3,"d":18446744073709551615,)"
                       R"("e":18446744073709551616,"f":-9223372036854775809,"g":0.1,"h":2e+0})";
                   // An integer duration where the writer emits 10.0.
                   p.duration = "10";
                 }),
                 true},
        ScanCase{"a param name twice",
                 fileWith([](Parts& p) { p.params = R"({"b":1,"a":2,"b":3})"; }), true},
        ScanCase{"nothing optional", fileWith([](Parts& p) {
                   // The four fields that may be absent still appear, as empty containers or null.
                   p.params = "{}";
                   p.tags = "[]";
                   p.wavPath = "null";
                   p.duration = "null";
                 }),
                 true},
        ScanCase{"seeds at the ends",
                 "[" +
                     [] {
                       // Two entries in one file: the seed at the largest signed 64-bit value,
                       // then at the smallest.
                       Parts p;
                       p.seed = "9223372036854775807";
                       return p.text();
                     }() +
                     "," +
                     [] {
                       Parts p;
                       p.seed = "-9223372036854775808";
                       return p.text();
                     }() +
                     "]",
                 true},
        ScanCase{"seed minus zero", fileWith([](Parts& p) { p.seed = "-0"; }), true},
        ScanCase{"zone in createdAt",
                 fileWith([](Parts& p) { p.createdAt = R"("2024-03-05T14:07:09.123456+02:00")"; }),
                 true},
        // Left to the general reader, which takes these.
        ScanCase{"surrogate pair", fileWith([](Parts& p) { p.name = R"("\ud83c\udf27")"; }), false},
        ScanCase{"a space between values", fileWith([](Parts& p) { p.seed = " 0"; }), false},
        ScanCase{
            "keys in another order",
            "[" + Parts().text().replace(1, 37, R"("name":"Rain","id":"1709647629123456")") + "]",
            false},
        ScanCase{"an unknown key", fileWith([](Parts& p) { p.tags = R"([],"extra":1)"; }), false},
        ScanCase{"a tag that is a number", fileWith([](Parts& p) { p.tags = "[1]"; }), false},
        ScanCase{"underflow", fileWith([](Parts& p) { p.params = R"({"a":1e-400})"; }), false},
        ScanCase{"byte-order mark", "\xEF\xBB\xBF" + file(Parts()), false},
        // Left to the general reader, which refuses these.
        ScanCase{"lone surrogate", fileWith([](Parts& p) { p.name = R"("\ud83c")"; }), false},
        ScanCase{"unknown escape", fileWith([](Parts& p) { p.name = R"("\x41")"; }), false},
        ScanCase{"short unicode escape", fileWith([](Parts& p) { p.name = R"("\u41")"; }), false},
        ScanCase{"raw control character", fileWith([](Parts& p) { p.graph = "\"{\n}\""; }), false},
        ScanCase{"overlong two bytes", fileWith([](Parts& p) { p.name = "\"\xC0\x80\""; }), false},
        ScanCase{"overlong three bytes", fileWith([](Parts& p) { p.name = "\"\xE0\x9F\xBF\""; }),
                 false},
        ScanCase{"encoded surrogate", fileWith([](Parts& p) { p.name = "\"\xED\xA0\x80\""; }),
                 false},
        ScanCase{"beyond U+10FFFF", fileWith([](Parts& p) { p.name = "\"\xF4\x90\x80\x80\""; }),
                 false},
        ScanCase{"lead byte F5", fileWith([](Parts& p) { p.name = "\"\xF5\x80\x80\x80\""; }),
                 false},
        ScanCase{"stray continuation", fileWith([](Parts& p) { p.name = "\"a\x80\""; }), false},
        ScanCase{"sequence cut by the quote", fileWith([](Parts& p) { p.name = "\"\xE2\x82\""; }),
                 false},
        ScanCase{"overflow", fileWith([](Parts& p) { p.params = R"({"a":1e400})"; }), false},
        ScanCase{"leading zero", fileWith([](Parts& p) { p.params = R"({"a":01})"; }), false},
        ScanCase{"bare point", fileWith([](Parts& p) { p.params = R"({"a":1.})"; }), false},
        ScanCase{"plus sign", fileWith([](Parts& p) { p.duration = "+1"; }), false},
        ScanCase{"seed too large", fileWith([](Parts& p) { p.seed = "9223372036854775808"; }),
                 false},
        ScanCase{"seed with an exponent", fileWith([](Parts& p) { p.seed = "1e2"; }), false},
        ScanCase{"not a date", fileWith([](Parts& p) { p.createdAt = R"("soon")"; }), false},
        ScanCase{"null cut short", fileWith([](Parts& p) { p.wavPath = "nul"; }), false},
        ScanCase{"trailing comma", "[" + Parts().text() + ",]", false},
        ScanCase{"trailing text", file(Parts()) + "x", false},
        ScanCase{"cut short", file(Parts()).substr(0, 100), false},
        ScanCase{"cut inside a string", file(Parts()).substr(0, file(Parts()).find("nodes")),
                 false}),
    [](const ::testing::TestParamInfo<ScanCase>& info) {
      // gtest case names may hold only letters, digits and underscores.
      std::string name;
      // Every other character becomes '_'; for example, "lead byte F5" becomes "lead_byte_F5" and
      // "UTF-8 at the edges of its ranges" becomes "UTF_8_at_the_edges_of_its_ranges".
      for (const char c : std::string(info.param.label)) name += std::isalnum(c) ? c : '_';
      return name;
    });

}  // namespace
