/*
 * Converts SoundPreset to and from nlohmann ordered_json. toJson emits the nine keys in a fixed
 * order. fromJson checks each key and throws SnapshotFormatError naming the key and its problem.
 * An absent or null globalParams, wavPath, durationSeconds or tags leaves the field empty, while
 * id, name, graphJson, seed and createdAt are required. Tags that are not strings are kept as
 * their compact JSON text.
 */
#include "app/src/services/sound_preset.h"

#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

// Gives messages such as: snapshot key "seed" must be a 64-bit integer.
[[noreturn]] void refuse(const char* key, const char* problem) {
  throw SnapshotFormatError(std::string("snapshot key \"") + key + "\" " + problem);
}

const Json* member(const Json& object, const char* key) {
  const auto it = object.find(key);
  // A null pointer means the key is absent, which callers treat apart from a JSON null.
  return it == object.end() ? nullptr : &*it;
}

QString toQString(const Json& string) {
  // get_ref throws when the value is not a string; callers check is_string first.
  return QString::fromStdString(string.get_ref<const std::string&>());
}

QString requiredString(const Json& object, const char* key) {
  const Json* value = member(object, key);
  if (value == nullptr || !value->is_string()) refuse(key, "must be a string");
  return toQString(*value);
}

// The compact JSON text of a value, as dump() gives it, built without
// recursion: a value read from the file may nest deeper than the stack allows.
std::string compactText(const Json& value) {
  // Scalars have no nesting, so their own dump is already the compact text.
  if (!value.is_structured()) return value.dump();
  // One open array or object, and where its walk has got to.
  struct Level {
    const Json* container;
    Json::const_iterator next;
  };
  std::string text;
  std::vector<Level> levels;
  const auto open = [&](const Json& container) {
    text += container.is_array() ? '[' : '{';
    levels.push_back({&container, container.cbegin()});
  };
  open(value);
  while (!levels.empty()) {
    Level& level = levels.back();
    // The walk finished this container: it is closed and its parent resumes.
    if (level.next == level.container->cend()) {
      text += level.container->is_array() ? ']' : '}';
      levels.pop_back();
      continue;
    }
    // A comma goes before every item except the first one of its container.
    if (level.next != level.container->cbegin()) text += ',';
    const auto item = level.next++;
    // The key is dumped as a JSON string, so its escapes match dump(). A walk of [1,{"a":[2]}]
    // opens the array, writes 1, opens the object, writes "a":, opens [2], then closes the three
    // containers in turn.
    if (level.container->is_object()) text += Json(item.key()).dump() + ':';
    if (item.value().is_structured()) {
      open(item.value());  // `level` may dangle from here on
    } else {
      text += item.value().dump();
    }
  }
  return text;
}

Json optionalString(const std::optional<QString>& value) {
  return value ? Json(value->toStdString()) : Json(nullptr);
}

}  // namespace

Json SoundPreset::toJson() const {
  Json params = Json::object();
  // operator[] on an existing key assigns in place, so a repeated name keeps its first position
  // and takes its last value.
  for (const auto& [key, value] : globalParams) params[key.toStdString()] = value;
  Json tagArray = Json::array();
  for (const QString& tag : tags) tagArray.push_back(tag.toStdString());

  Json json = Json::object();
  json["id"] = id.toStdString();
  json["name"] = name.toStdString();
  json["graphJson"] = graphJson.toStdString();
  json["seed"] = seed;
  json["globalParams"] = std::move(params);
  json["wavPath"] = optionalString(wavPath);
  json["durationSeconds"] = durationSeconds ? Json(*durationSeconds) : Json(nullptr);
  json["createdAt"] = createdAt.toString().toStdString();
  json["tags"] = std::move(tagArray);
  return json;
}

SoundPreset SoundPreset::fromJson(const Json& json) {
  if (!json.is_object()) throw SnapshotFormatError("snapshot entry is not a JSON object");
  SoundPreset preset;
  preset.id = requiredString(json, "id");
  preset.name = requiredString(json, "name");
  const Json* graph = member(json, "graphJson");
  if (graph == nullptr || !graph->is_string()) refuse("graphJson", "must be a string");
  preset.graphJson = QByteArray::fromStdString(graph->get_ref<const std::string&>());

  const Json* seed = member(json, "seed");
  // Any signed integer passes. An unsigned value above INT64_MAX is refused, and so is 3.0,
  // because is_number_integer is false for a float.
  if (seed == nullptr || !seed->is_number_integer() ||
      (seed->is_number_unsigned() && seed->get<std::uint64_t>() > INT64_MAX)) {
    refuse("seed", "must be a 64-bit integer");
  }
  preset.seed = seed->get<std::int64_t>();

  if (const Json* params = member(json, "globalParams"); params != nullptr && !params->is_null()) {
    if (!params->is_object()) refuse("globalParams", "must be an object");
    for (const auto& [key, value] : params->items()) {
      if (!value.is_number()) refuse("globalParams", "must map every key to a number");
      // Integer values convert to double; any key name is accepted.
      preset.globalParams.append({QString::fromStdString(key), value.get<double>()});
    }
  }

  if (const Json* wavPath = member(json, "wavPath"); wavPath != nullptr && !wavPath->is_null()) {
    if (!wavPath->is_string()) refuse("wavPath", "must be a string or null");
    preset.wavPath = toQString(*wavPath);
  }

  if (const Json* duration = member(json, "durationSeconds");
      duration != nullptr && !duration->is_null()) {
    if (!duration->is_number()) refuse("durationSeconds", "must be a number or null");
    preset.durationSeconds = duration->get<double>();
  }

  const std::optional<IsoDateTime> createdAt =
      IsoDateTime::parse(requiredString(json, "createdAt"));
  // IsoDateTime::parse decides what counts as valid; the stored value is the parsed date.
  if (!createdAt) refuse("createdAt", "must be an ISO 8601 date and time");
  preset.createdAt = *createdAt;

  if (const Json* tags = member(json, "tags"); tags != nullptr && !tags->is_null()) {
    if (!tags->is_array()) refuse("tags", "must be an array");
    for (const Json& tag : *tags) {
      // Each element is kept, whatever its type.
      preset.tags.append(snapshotTagText(tag));
    }
  }
  return preset;
}

QString snapshotTagText(const Json& tag) {
  // The number 5 becomes "5", and the object {"a":1} becomes {"a":1} as text.
  return tag.is_string() ? toQString(tag) : QString::fromStdString(compactText(tag));
}

SoundPreset SoundPreset::copyWith(const QStringList& newTags) const {
  // Every other field, id included, is copied unchanged.
  SoundPreset copy = *this;
  copy.tags = newTags;
  return copy;
}
