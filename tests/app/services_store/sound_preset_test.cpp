/*
 * Tests SoundPreset's JSON object. toJson always writes the nine keys compactly in a fixed order,
 * nulls and empty containers included, and fromJson reads a dump back to an equal preset. A table
 * of single-key edits must each make fromJson throw SnapshotFormatError. Separate checks cover the
 * looser values fromJson accepts, such as missing or null optionals, non-string tags and extra
 * keys. copyWith is checked to change the tags alone.
 */
#include "app/src/services/sound_preset.h"
#include "test_names.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using Json = nlohmann::ordered_json;

SoundPreset typicalPreset() {
  return SoundPreset{
      .id = QStringLiteral("1709647629123456"),
      .name = QStringLiteral("Rain"),
      .graphJson = QByteArrayLiteral("{\n  \"nodes\": []\n}"),
      .seed = 0,
      .globalParams = {{QStringLiteral("master_pitch"), 1.0},
                       {QStringLiteral("master_volume"), 0.8},
                       {QStringLiteral("master_filter_cutoff"), 1000.0}},
      .wavPath = QStringLiteral("/home/u/Documents/recordings/1709647629123456.wav"),
      .durationSeconds = 10.0,
      .createdAt = *IsoDateTime::parse(QStringLiteral("2024-03-05T14:07:09.123")),
      .tags = {QStringLiteral("rain"), QStringLiteral("soft")},
  };
}

// ---- The file's object --------------------------------------------------

TEST(SoundPresetJson, WritesNineKeysCompactlyInOrder) {
  SoundPreset preset = typicalPreset();
  EXPECT_EQ(
      preset.toJson().dump(),
      R"({"id":"1709647629123456","name":"Rain","graphJson":"{\n  \"nodes\": []\n}","seed":0,)"
      R"("globalParams":{"master_pitch":1.0,"master_volume":0.8,"master_filter_cutoff":1000.0},)"
      R"("wavPath":"/home/u/Documents/recordings/1709647629123456.wav","durationSeconds":10.0,)"
      R"("createdAt":"2024-03-05T14:07:09.123","tags":["rain","soft"]})");

  // With every optional emptied, the keys are still written, as null, {} and [].
  preset.wavPath.reset();
  preset.durationSeconds.reset();
  preset.globalParams.clear();
  preset.tags.clear();
  EXPECT_EQ(
      preset.toJson().dump(),
      R"({"id":"1709647629123456","name":"Rain","graphJson":"{\n  \"nodes\": []\n}","seed":0,)"
      R"("globalParams":{},"wavPath":null,"durationSeconds":null,)"
      R"("createdAt":"2024-03-05T14:07:09.123","tags":[]})");
}

TEST(SoundPresetJson, ReadsBackWhatItWrites) {
  SoundPreset withRecording = typicalPreset();
  SoundPreset bare = typicalPreset();
  bare.wavPath.reset();
  bare.durationSeconds.reset();
  bare.tags.clear();
  // A name with non-ASCII characters, quotes and a backslash, all of which the dump must escape.
  bare.name = QStringLiteral("Ünïcödé \"quoted\" \\ 雨");
  bare.seed = -42;
  bare.createdAt = IsoDateTime::fromMicrosecondsSinceEpoch(1'700'000'000'000'007, true);
  for (const SoundPreset& preset : {withRecording, bare}) {
    // Round-trips through text, not just through the JSON value.
    const Json reread = Json::parse(preset.toJson().dump());
    EXPECT_EQ(SoundPreset::fromJson(reread), preset) << preset.toJson().dump();
  }
}

// Each case replaces (or, with nullptr, removes) one key of a valid object.
struct FieldCase {
  const char* key;
  const char* value;  // JSON text, nullptr: key missing
};

void PrintTo(const FieldCase& c, std::ostream* out) {
  *out << c.key << '=' << (c.value ? plain(c.value) : "(missing)");
}

// Starts from a valid object so that only the named key decides the outcome. Assigning to an
// existing key of the ordered_json object keeps that key's position.
Json withField(const FieldCase& c) {
  Json json = typicalPreset().toJson();
  if (c.value == nullptr) {
    json.erase(c.key);
  } else {
    // The value is parsed as JSON text, so "null" gives a JSON null and "\"0\"" gives a string.
    json[c.key] = Json::parse(c.value);
  }
  return json;
}

class SoundPresetRefuses : public ::testing::TestWithParam<FieldCase> {};

TEST_P(SoundPresetRefuses, Value) {
  const FieldCase& c = GetParam();
  EXPECT_THROW(SoundPreset::fromJson(withField(c)), SnapshotFormatError)
      << c.key << " = " << (c.value ? c.value : "(missing)");
}

// Seeds refuse 0.0, 1e2 and a string as well as one past the largest signed 64-bit value.
// graphJson must be a string, not an object, and createdAt must be a date string.
INSTANTIATE_TEST_SUITE_P(
    Table, SoundPresetRefuses,
    ::testing::Values(FieldCase{"id", nullptr}, FieldCase{"id", "7"}, FieldCase{"name", "null"},
                      FieldCase{"graphJson", R"({"nodes":[]})"}, FieldCase{"seed", nullptr},
                      FieldCase{"seed", "null"}, FieldCase{"seed", "0.0"}, FieldCase{"seed", "1e2"},
                      FieldCase{"seed", "\"0\""}, FieldCase{"seed", "9223372036854775808"},
                      FieldCase{"globalParams", R"({"master_volume":null})"},
                      FieldCase{"globalParams", R"({"master_volume":"0.8"})"},
                      FieldCase{"globalParams", "[]"}, FieldCase{"wavPath", "5"},
                      FieldCase{"durationSeconds", "\"10\""}, FieldCase{"createdAt", nullptr},
                      FieldCase{"createdAt", "1709647629"},
                      FieldCase{"createdAt", "\"5 March 2024\""}, FieldCase{"tags", "\"rain\""}));

TEST(SoundPresetReads, LenientValues) {
  const auto read = [](const FieldCase& c) { return SoundPreset::fromJson(withField(c)); };

  EXPECT_TRUE(read({"tags", nullptr}).tags.isEmpty());
  EXPECT_TRUE(read({"tags", "null"}).tags.isEmpty());
  // Non-string tags are kept as their compact JSON text, so 2.5 becomes "2.5" and null becomes
  // "null".
  EXPECT_EQ(read({"tags", R"(["a",1,2.5,true,null])"}).tags,
            QStringList({"a", "1", "2.5", "true", "null"}));
  // Arrays and objects also become their compact dump, with the inner escaped quote kept.
  EXPECT_EQ(read({"tags", R"([[],{},[1,{"k\"":["x",{}],"b":null}]])"}).tags,
            QStringList({"[]", "{}", R"([1,{"k\"":["x",{}],"b":null}])"}));
  // Nesting far deeper than the stack could follow by recursion.
  const std::string deep(200000, '[');
  const QString deepTag = QString::fromStdString(deep + std::string(deep.size(), ']'));
  EXPECT_EQ(read({"tags", ("[" + deepTag.toStdString() + "]").c_str()}).tags,
            QStringList({deepTag}));
  EXPECT_TRUE(read({"globalParams", nullptr}).globalParams.isEmpty());
  EXPECT_TRUE(read({"globalParams", "null"}).globalParams.isEmpty());
  EXPECT_EQ(read({"globalParams", R"({"master_volume":1,"x":-3,"master_pitch":0.5})"}).globalParams,
            GlobalValues({{"master_volume", 1.0}, {"x", -3.0}, {"master_pitch", 0.5}}));
  // An integer duration is accepted as a double.
  EXPECT_EQ(read({"durationSeconds", "10"}).durationSeconds, std::optional<double>(10.0));
  EXPECT_EQ(read({"durationSeconds", nullptr}).durationSeconds, std::nullopt);
  EXPECT_EQ(read({"wavPath", nullptr}).wavPath, std::nullopt);
  // Both ends of the signed 64-bit range are accepted.
  EXPECT_EQ(read({"seed", "-9223372036854775808"}).seed, INT64_MIN);
  EXPECT_EQ(read({"seed", "9223372036854775807"}).seed, INT64_MAX);

  Json extra = typicalPreset().toJson();
  extra["colour"] = "blue";
  // An unknown key is ignored and leaves the preset equal to the typical one.
  EXPECT_EQ(SoundPreset::fromJson(extra), typicalPreset());
  // A top-level array instead of an object is refused.
  EXPECT_THROW(SoundPreset::fromJson(Json::array()), SnapshotFormatError);
}

TEST(SoundPreset, CopyWithChangesOnlyTheTags) {
  const SoundPreset original = typicalPreset();
  const SoundPreset retagged = original.copyWith({QStringLiteral("new")});
  EXPECT_EQ(retagged.tags, QStringList{QStringLiteral("new")});
  EXPECT_EQ(original.tags, typicalPreset().tags);
  // Putting the original tags back gives a preset equal to the original, so no other field was
  // changed.
  EXPECT_EQ(retagged.copyWith(original.tags), original);
}

}  // namespace
