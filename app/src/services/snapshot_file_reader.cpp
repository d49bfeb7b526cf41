/*
 * Turns the text of snapshots.json into SnapshotFileContents, first through scanSnapshotFile's
 * bulk path and otherwise by feeding nlohmann's SAX parser to SnapshotFileSax. The handler counts
 * container depth and routes each event by its place: snapshot keys pick a Field, scalar values
 * fill the preset and record a problem per field, and globalParams and tags are read one level
 * deeper. When a snapshot object closes, finishEntry checks the fields in Field order and either
 * appends the preset or counts the element as unreadable. Values of no interest are skipped by
 * depth counting. Nested tag values are rebuilt as JSON trees by TagTreeBuilder.
 */
#include "app/src/services/snapshot_file_reader.h"

#include "app/src/services/snapshot_file_scanner.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

// The keys of a snapshot object, in the order fromJson checks them.
enum Field : std::uint8_t {
  Id,
  Name,
  GraphJson,
  Seed,
  GlobalParams_,
  WavPath,
  DurationSeconds,
  CreatedAt,
  Tags,
  FieldCount,
  // Unknown equals FieldCount, one past the arrays that Field indexes, so it must never reach
  // Entry::set; fieldValue and fieldContainer return before that.
  Unknown = FieldCount,
};

// Indexed by Field, so this list must stay in the enum's order; fieldOf turns a position back into
// a Field.
constexpr std::array<std::string_view, FieldCount> fieldKeys = {
    "id",        "name", "graphJson", "seed", "globalParams", "wavPath", "durationSeconds",
    "createdAt", "tags"};

constexpr char mustBeString[] = "must be a string";
constexpr char mustBeInteger[] = "must be a 64-bit integer";
constexpr char mustBeObject[] = "must be an object";
constexpr char mustMapToNumbers[] = "must map every key to a number";
constexpr char mustBeStringOrNull[] = "must be a string or null";
constexpr char mustBeNumberOrNull[] = "must be a number or null";
constexpr char mustBeArray[] = "must be an array";
constexpr char mustBeDate[] = "must be an ISO 8601 date and time";

// A key not listed, or of different case, maps to Unknown and its value is ignored.
Field fieldOf(std::string_view key) {
  for (std::size_t i = 0; i < fieldKeys.size(); ++i) {
    if (fieldKeys[i] == key) return static_cast<Field>(i);
  }
  return Unknown;
}

// One scalar as the parser reports it.
struct Scalar {
  enum Kind : std::uint8_t { Null, Boolean, Integer, Unsigned, Float, String } kind;
  bool boolean = false;
  std::int64_t integer = 0;
  std::uint64_t unsignedInteger = 0;
  double real = 0.0;
  // Points at the parser's string for the current event only; toJson and the field setters copy it
  // before scalar() returns.
  const std::string* text = nullptr;

  bool isNumber() const { return kind == Integer || kind == Unsigned || kind == Float; }
  double toDouble() const {
    // Integers beyond 2^53 round to the nearest double here.
    if (kind == Integer) return static_cast<double>(integer);
    if (kind == Unsigned) return static_cast<double>(unsignedInteger);
    return real;
  }
  Json toJson() const {
    switch (kind) {
      case Null:
        return Json(nullptr);
      case Boolean:
        return Json(boolean);
      case Integer:
        return Json(integer);
      case Unsigned:
        return Json(unsignedInteger);
      case Float:
        return Json(real);
      case String:
        return Json(*text);
    }
    return Json(nullptr);
  }
};

// Builds the tree of one structured tag, the way the parser's own tree
// builder does (a key given twice keeps its first place and its last value),
// so that the tag's text is the one the whole-file reading gave.
class TagTreeBuilder {
 public:
  bool active() const { return !_open.empty(); }

  // Only the innermost open container is ever added to, and its earlier children are already
  // closed, so the pointers kept in _open stay valid even when a container moves its elements.
  void open(bool object) { _open.push_back(place(object ? Json::object() : Json::array())); }
  // True when that closed the tag's outermost value.
  bool close() {
    _open.pop_back();
    return _open.empty();
  }
  void key(const std::string& key) { _key = key; }
  void add(Json value) { place(std::move(value)); }
  const Json& tree() const { return _tree; }

 private:
  Json* place(Json value) {
    if (_open.empty()) {
      _tree = std::move(value);
      return &_tree;
    }
    Json& parent = *_open.back();
    if (parent.is_array()) {
      parent.push_back(std::move(value));
      return &parent.back();
    }
    // An existing key keeps its place and takes the new value: {"a":1,"b":2,"a":3} builds
    // {"a":3,"b":2}.
    Json& slot = parent[_key];
    slot = std::move(value);
    return &slot;
  }

  Json _tree;
  std::vector<Json*> _open;  // the chain of open containers, outermost first
  std::string _key;
};

// The fields of the snapshot object being read. For each key, the problem
// of its latest value, if any; of a key given twice, the last value counts.
struct Entry {
  std::array<bool, FieldCount> seen{};
  // Null means the latest value of that key was acceptable.
  std::array<const char*, FieldCount> problem{};
  SoundPreset preset;
  QString createdAt;

  // Overwriting the problem here is what makes a repeated key judged by its last value alone.
  void set(Field field, const char* fieldProblem = nullptr) {
    seen[field] = true;
    problem[field] = fieldProblem;
  }
};

[[noreturn]] void refuse(Field field, const char* problem) {
  throw SnapshotFormatError(std::string("snapshot key \"") + std::string(fieldKeys[field]) + "\" " +
                            problem);
}

// The handler of the parser's events. Depth 1 is the file's array, depth 2
// a snapshot object, depth 3 its globalParams object or tags array; a value
// of no interest is passed over, however deep it nests.
class SnapshotFileSax {
 public:
  using number_integer_t = Json::number_integer_t;
  using number_unsigned_t = Json::number_unsigned_t;
  using number_float_t = Json::number_float_t;
  using string_t = Json::string_t;
  using binary_t = Json::binary_t;

  bool null() { return scalar({.kind = Scalar::Null}); }
  bool boolean(bool value) { return scalar({.kind = Scalar::Boolean, .boolean = value}); }
  bool number_integer(number_integer_t value) {
    return scalar({.kind = Scalar::Integer, .integer = value});
  }
  bool number_unsigned(number_unsigned_t value) {
    return scalar({.kind = Scalar::Unsigned, .unsignedInteger = value});
  }
  bool number_float(number_float_t value, const string_t&) {
    return scalar({.kind = Scalar::Float, .real = value});
  }
  bool string(string_t& value) { return scalar({.kind = Scalar::String, .text = &value}); }
  bool binary(binary_t&) { return fail("snapshots.json holds binary data"); }

  bool start_object(std::size_t) { return start(true); }
  bool start_array(std::size_t) { return start(false); }
  bool end_object() { return end(); }
  bool end_array() { return end(); }

  // Routing order matters: a skipped value swallows its keys first, then an open tag tree, then a
  // snapshot's own keys at depth 2, then names inside globalParams.
  bool key(string_t& key) {
    if (_skipping) return true;
    if (_tag.active()) {
      _tag.key(key);
    } else if (_depth == 2) {
      _field = fieldOf(key);
    } else if (_inParams) {
      _paramKey = QString::fromStdString(key);
    }
    return true;
  }

  // Marking this as not a format error makes readSnapshotFile throw std::runtime_error instead of
  // SnapshotFormatError.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) {
    _error = error.what();
    _formatError = false;
    return false;
  }

  SnapshotFileContents& contents() { return _contents; }
  // Why the parse stopped; and whether the text is JSON that the format refuses.
  const std::string& error() const { return _error; }
  bool formatError() const { return _formatError; }

 private:
  bool fail(std::string error) {
    _error = std::move(error);
    _formatError = true;
    return false;
  }

  bool scalar(const Scalar& value) {
    if (_skipping) return true;
    if (_tag.active()) {
      _tag.add(value.toJson());
      return true;
    }
    // Depth 0 means the whole file is a scalar, which ends the parse; depth 1 is a scalar element,
    // which only costs itself.
    switch (_depth) {
      case 0:
        return fail("snapshots.json does not hold a JSON array");
      case 1:
        passOver("snapshot entry is not a JSON object");
        return true;
      case 2:
        fieldValue(value);
        return true;
      default:
        if (_inParams) {
          paramValue(value);
        } else {
          // Inside a tags array a string is taken as it is and any other scalar as its JSON text:
          // 5 gives "5", true gives "true".
          _entry.preset.tags.append(value.kind == Scalar::String
                                        ? QString::fromStdString(*value.text)
                                        : QString::fromStdString(value.toJson().dump()));
        }
        return true;
    }
  }

  void fieldValue(const Scalar& value) {
    SoundPreset& preset = _entry.preset;
    switch (_field) {
      case Id:
      case Name:
      case GraphJson:
      case CreatedAt:
        if (value.kind != Scalar::String) {
          _entry.set(_field, mustBeString);
          return;
        }
        _entry.set(_field);
        if (_field == GraphJson) {
          preset.graphJson = QByteArray::fromStdString(*value.text);
        } else {
          stringField(_field) = QString::fromStdString(*value.text);
        }
        return;
      case Seed:
        if (value.kind == Scalar::Integer) {
          _entry.set(Seed);
          preset.seed = value.integer;
        } else if (value.kind == Scalar::Unsigned && value.unsignedInteger <= INT64_MAX) {
          _entry.set(Seed);
          preset.seed = static_cast<std::int64_t>(value.unsignedInteger);
        } else {
          _entry.set(Seed, mustBeInteger);
        }
        return;
      case GlobalParams_:
        // A scalar globalParams is accepted only when null, which leaves an empty map.
        _entry.set(GlobalParams_, value.kind == Scalar::Null ? nullptr : mustBeObject);
        preset.globalParams.clear();
        return;
      case WavPath:
        if (value.kind == Scalar::String) {
          _entry.set(WavPath);
          preset.wavPath = QString::fromStdString(*value.text);
        } else {
          _entry.set(WavPath, value.kind == Scalar::Null ? nullptr : mustBeStringOrNull);
          preset.wavPath.reset();
        }
        return;
      case DurationSeconds:
        if (value.isNumber()) {
          _entry.set(DurationSeconds);
          preset.durationSeconds = value.toDouble();
        } else {
          _entry.set(DurationSeconds, value.kind == Scalar::Null ? nullptr : mustBeNumberOrNull);
          preset.durationSeconds.reset();
        }
        return;
      case Tags:
        // A null tags value gives an empty list; any other scalar is refused.
        _entry.set(Tags, value.kind == Scalar::Null ? nullptr : mustBeArray);
        preset.tags.clear();
        return;
      case Unknown:
        return;
    }
  }

  // Only called for Id, Name and CreatedAt; GraphJson is stored as bytes by the caller.
  QString& stringField(Field field) {
    switch (field) {
      case Id:
        return _entry.preset.id;
      case Name:
        return _entry.preset.name;
      default:
        return _entry.createdAt;
    }
  }

  // A non-number marks the whole map refused but reading goes on; a repeated name keeps its first
  // place and takes the new value.
  void paramValue(const Scalar& value) {
    if (!value.isNumber()) {
      _entry.problem[GlobalParams_] = mustMapToNumbers;
      return;
    }
    GlobalValues& params = _entry.preset.globalParams;
    for (auto& entry : params) {
      if (entry.first == _paramKey) {
        entry.second = value.toDouble();
        return;
      }
    }
    params.append({_paramKey, value.toDouble()});
  }

  // Skipped containers still count depth, so end() can tell when the passed-over value closes.
  bool start(bool object) {
    if (_skipping) {
      ++_depth;
      return true;
    }
    if (_tag.active()) {
      ++_depth;
      _tag.open(object);
      return true;
    }
    switch (_depth) {
      case 0:
        // An array at depth 0 is the file's own array and only falls through to the depth
        // increment.
        if (object) return fail("snapshots.json does not hold a JSON array");
        break;
      case 1:
        if (!object) {
          passOver("snapshot entry is not a JSON object");
          skip();
          break;
        }
        // Each snapshot object starts from a fresh Entry, so no field carries over from the
        // element before.
        _entry = Entry();
        break;
      case 2:
        if (!fieldContainer(object)) skip();
        break;
      default:
        // A nested container inside globalParams makes the map refused and is passed over whole.
        if (_inParams) {
          _entry.problem[GlobalParams_] = mustMapToNumbers;
          skip();
        } else {
          // A container inside the tags array starts a tag tree that collects everything until its
          // own close.
          _tag.open(object);
        }
        break;
    }
    ++_depth;
    return true;
  }

  // A field's value opens an object or an array; false when it is passed over.
  bool fieldContainer(bool object) {
    // Returns true only for the two containers read in place: a globalParams object and a tags
    // array. Any other container marks its field's problem and is skipped.
    switch (_field) {
      case GlobalParams_:
        _entry.set(GlobalParams_, object ? nullptr : mustBeObject);
        _entry.preset.globalParams.clear();
        _inParams = object;
        return object;
      case Tags:
        _entry.set(Tags, object ? mustBeArray : nullptr);
        _entry.preset.tags.clear();
        return !object;
      case Id:
      case Name:
      case GraphJson:
      case CreatedAt:
        _entry.set(_field, mustBeString);
        return false;
      case Seed:
        _entry.set(Seed, mustBeInteger);
        return false;
      case WavPath:
        _entry.set(WavPath, mustBeStringOrNull);
        _entry.preset.wavPath.reset();
        return false;
      case DurationSeconds:
        _entry.set(DurationSeconds, mustBeNumberOrNull);
        _entry.preset.durationSeconds.reset();
        return false;
      case Unknown:
        return false;
    }
    return false;
  }

  // _skipFrom is taken before start() increments depth, so it is the depth end() returns to.
  // Skipping {"x":[1]} from depth 2: open to 3, [ to 4, ] back to 3, } back to 2, and skipping
  // stops.
  void skip() {
    _skipping = true;
    _skipFrom = _depth;
  }

  // When a skipped value closes, this event is still swallowed; skipping ends only after its depth
  // is restored.
  bool end() {
    --_depth;
    if (_skipping) {
      if (_depth == _skipFrom) _skipping = false;
      return true;
    }
    if (_tag.active()) {
      // Only the close of the tag's outermost container turns the whole tree into one tag text.
      if (_tag.close()) _entry.preset.tags.append(snapshotTagText(_tag.tree()));
      return true;
    }
    if (_depth == 2) {
      // Back at depth 2, the globalParams object or tags array has closed, so later scalars belong
      // to the snapshot again.
      _inParams = false;
    } else if (_depth == 1) {
      try {
        // A refused snapshot throws out of finishEntry and is counted here; parsing goes on with
        // the next element.
        _contents.snapshots.append(finishEntry());
      } catch (const SnapshotFormatError& e) {
        passOver(e.what());
      }
    }
    return true;
  }

  // An element of the array that is not a snapshot is left out; the others still count.
  void passOver(const std::string& problem) {
    // Only the first refusal's reason is kept; later ones just raise the count.
    if (_contents.unreadable == 0) _contents.firstProblem = problem;
    ++_contents.unreadable;
  }

  // Fields are checked in Field order, so the reported key is the first failing one. Id, name,
  // graphJson, seed and createdAt must be present and valid; globalParams, wavPath,
  // durationSeconds and tags may be missing but not invalid.
  SoundPreset finishEntry() {
    for (const Field field : {Id, Name, GraphJson}) {
      if (!_entry.seen[field] || _entry.problem[field]) refuse(field, mustBeString);
    }
    if (!_entry.seen[Seed] || _entry.problem[Seed]) refuse(Seed, mustBeInteger);
    for (const Field field : {GlobalParams_, WavPath, DurationSeconds}) {
      if (_entry.problem[field]) refuse(field, _entry.problem[field]);
    }
    if (!_entry.seen[CreatedAt] || _entry.problem[CreatedAt]) refuse(CreatedAt, mustBeString);
    const std::optional<IsoDateTime> createdAt = IsoDateTime::parse(_entry.createdAt);
    // A createdAt that is a string but not a date is refused with its own message.
    if (!createdAt) refuse(CreatedAt, mustBeDate);
    if (_entry.problem[Tags]) refuse(Tags, _entry.problem[Tags]);
    _entry.preset.createdAt = *createdAt;
    // The preset is moved out; _entry is reset when the next element opens.
    return std::move(_entry.preset);
  }

  SnapshotFileContents _contents;
  Entry _entry;
  Field _field = Unknown;
  QString _paramKey;
  bool _inParams = false;  // depth 3 is globalParams; otherwise it is tags
  TagTreeBuilder _tag;
  // Counts open containers, skipped ones included.
  int _depth = 0;
  bool _skipping = false;
  int _skipFrom = 0;  // the depth at which the passed-over value ends
  std::string _error;
  bool _formatError = false;
};

}  // namespace

SnapshotFileContents readSnapshotFile(QByteArrayView text) {
  // The file as the program writes it takes the quick way; any other is
  // read event by event.
  if (std::optional<QList<SoundPreset>> snapshots = scanSnapshotFile(text)) {
    SnapshotFileContents contents;
    contents.snapshots = std::move(*snapshots);
    return contents;
  }
  SnapshotFileSax reader;
  const char* begin = text.data();
  // sax_parse returns true only when the handler accepted every event and the text parsed to its
  // end.
  if (Json::sax_parse(begin, begin + text.size(), &reader)) return std::move(reader.contents());
  if (reader.formatError()) throw SnapshotFormatError(reader.error());
  // A stop with no recorded reason gets a fixed message.
  throw std::runtime_error(reader.error().empty() ? "malformed JSON" : reader.error());
}
