#include "engine/graph/json_graph_reader.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <new>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/graph/document_names.h"

namespace tonalith {
namespace {

using Json = nlohmann::json;
namespace names = document_names;

// What the next value has to be.
enum class Slot : std::uint8_t {
  None,  // nothing may come (an array form that is already full)
  Graph,
  Nodes,
  Connections,
  Seed,
  Node,
  NodeId,
  Kind,
  Params,
  ParamValue,
  Wave,
  PulseData,
  Width,
  Noise,
  Filter,
  LfoShape,
  UnitNull,
  Connection,
  FromNode,
  FromPort,
  ToNode,
  ToPort,
  ConnectionKind,
  Skip,
};

// The container being read at one level.
enum class Frame : std::uint8_t {
  GraphObject,
  GraphArray,
  NodeList,
  ConnectionList,
  NodeObject,
  NodeArray,
  ConnectionObject,
  ConnectionArray,
  PulseObject,
  PulseArray,
  Params,
  KindVariant,
  WaveVariant,
  NoiseVariant,
  FilterVariant,
  LfoVariant,
  ConnectionKindVariant,
  Skipped,
};

// A key that the reader expects in an object, and where its value goes.
struct Field {
  std::string_view key;
  Slot slot;
};

constexpr Field kGraphFields[] = {
    {"nodes", Slot::Nodes}, {"connections", Slot::Connections}, {"seed", Slot::Seed}};
constexpr Field kNodeFields[] = {
    {"id", Slot::NodeId}, {"kind", Slot::Kind}, {"params", Slot::Params}};
constexpr Field kConnectionFields[] = {{"from_node", Slot::FromNode},
                                       {"from_port", Slot::FromPort},
                                       {"to_node", Slot::ToNode},
                                       {"to_port", Slot::ToPort},
                                       {"kind", Slot::ConnectionKind}};
constexpr Field kPulseFields[] = {{"width", Slot::Width}};

// The fields of a record read in object or array form; empty for other frames.
std::span<const Field> fields_of(Frame frame) {
  switch (frame) {
    case Frame::GraphObject:
    case Frame::GraphArray:
      return kGraphFields;
    case Frame::NodeObject:
    case Frame::NodeArray:
      return kNodeFields;
    case Frame::ConnectionObject:
    case Frame::ConnectionArray:
      return kConnectionFields;
    case Frame::PulseObject:
    case Frame::PulseArray:
      return kPulseFields;
    default:
      return {};
  }
}

bool is_record_array(Frame frame) {
  return frame == Frame::GraphArray || frame == Frame::NodeArray ||
         frame == Frame::ConnectionArray || frame == Frame::PulseArray;
}

bool is_variant(Frame frame) {
  return frame >= Frame::KindVariant && frame <= Frame::ConnectionKindVariant;
}

// The containers that a slot's value may be, as an object and as an array;
// nothing where that form is refused.
struct Opening {
  Slot slot;
  std::optional<Frame> object;
  std::optional<Frame> array;
};

constexpr std::optional<Frame> kRefused;
constexpr Opening kOpenings[] = {
    {Slot::Graph, Frame::GraphObject, Frame::GraphArray},
    {Slot::Nodes, kRefused, Frame::NodeList},
    {Slot::Connections, kRefused, Frame::ConnectionList},
    {Slot::Node, Frame::NodeObject, Frame::NodeArray},
    {Slot::Connection, Frame::ConnectionObject, Frame::ConnectionArray},
    {Slot::Params, Frame::Params, kRefused},
    {Slot::Kind, Frame::KindVariant, kRefused},
    {Slot::Wave, Frame::WaveVariant, kRefused},
    {Slot::PulseData, Frame::PulseObject, Frame::PulseArray},
    {Slot::Noise, Frame::NoiseVariant, kRefused},
    {Slot::Filter, Frame::FilterVariant, kRefused},
    {Slot::LfoShape, Frame::LfoVariant, kRefused},
    {Slot::ConnectionKind, Frame::ConnectionKindVariant, kRefused},
    {Slot::Skip, Frame::Skipped, Frame::Skipped},
};

std::optional<Frame> container_for(Slot slot, std::optional<Frame> Opening::*form) {
  for (const Opening& opening : kOpenings)
    if (opening.slot == slot) return opening.*form;
  return kRefused;
}

// Digits with an optional minus sign: a JSON integer the lexer could not hold.
bool is_integer_literal(std::string_view text) {
  if (!text.empty() && text.front() == '-') text.remove_prefix(1);
  if (text.empty()) return false;
  for (const char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// Nearest float to an integer of any length, in one rounding step.
float integer_literal_to_float(std::string_view text) {
  float value = 0.0f;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec == std::errc::result_out_of_range)
    return text.front() == '-' ? -std::numeric_limits<float>::infinity()
                               : std::numeric_limits<float>::infinity();
  return value;
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// Whether `token` is a JSON number whose magnitude is beyond the double
// range (too small a magnitude reads as zero and is not meant).
bool overflows_double(std::string_view token) {
  std::size_t i = 0;
  const auto digits = [&] {
    const std::size_t start = i;
    while (i < token.size() && is_digit(token[i])) ++i;
    return token.substr(start, i - start);
  };
  if (i < token.size() && token[i] == '-') ++i;
  const std::string_view whole = digits();
  if (whole.empty() || (whole.size() > 1 && whole.front() == '0')) return false;
  std::string_view fraction;
  if (i < token.size() && token[i] == '.') {
    ++i;
    fraction = digits();
    if (fraction.empty()) return false;
  }
  std::int64_t exponent = 0;
  if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
    ++i;
    const bool negative = i < token.size() && token[i] == '-';
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) ++i;
    const std::string_view exponent_digits = digits();
    if (exponent_digits.empty()) return false;
    for (const char c : exponent_digits)
      exponent = std::min<std::int64_t>(exponent * 10 + (c - '0'), 1ll << 40);
    if (negative) exponent = -exponent;
  }
  if (i != token.size()) return false;

  double value = 0.0;
  const auto result = std::from_chars(token.data(), token.data() + token.size(), value);
  if (result.ec != std::errc::result_out_of_range) return false;
  // Out of range either way: too large exactly when the magnitude is at
  // least 1, that is when the first significant digit, scaled by the
  // exponent, stands before the decimal point.
  if (whole != "0") return static_cast<std::int64_t>(whole.size()) + exponent > 0;
  const std::size_t leading_zeros = fraction.find_first_not_of('0');
  return leading_zeros != std::string_view::npos &&
         exponent - static_cast<std::int64_t>(leading_zeros) > 0;
}

// Blanks every number beyond the double range to "0" and spaces, and returns
// the positions of those numbers among all numbers of the text, in order.
std::vector<std::size_t> blank_overflowing_numbers(std::string& text) {
  std::vector<std::size_t> ordinals;
  std::size_t ordinal = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '"') {
      for (++i; i < text.size() && text[i] != '"'; ++i)
        if (text[i] == '\\') ++i;
      ++i;
      continue;
    }
    if (c != '-' && !is_digit(c)) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && (is_digit(text[end]) || text[end] == '-' || text[end] == '+' ||
                                 text[end] == '.' || text[end] == 'e' || text[end] == 'E'))
      ++end;
    if (overflows_double(std::string_view(text).substr(i, end - i))) {
      ordinals.push_back(ordinal);
      text[i] = '0';
      text.replace(i + 1, end - i - 1, end - i - 1, ' ');
    }
    ++ordinal;
    i = end;
  }
  return ordinals;
}

constexpr std::size_t kIndexedParamCount = 16;

// One open object or array of the document, as the reader tracks it.
struct Level {
  Frame frame;
  std::uint32_t count = 0;  // members or elements met so far
  std::uint32_t seen = 0;   // record keys met, one bit per field
  Slot next = Slot::None;   // in an object: the slot of the value after the last key
};

// Builds a SoundGraph from the parser's events, refusing what the document may not hold.
class GraphSaxReader {
 public:
  using string_t = Json::string_t;
  using number_integer_t = Json::number_integer_t;
  using number_unsigned_t = Json::number_unsigned_t;
  using number_float_t = Json::number_float_t;
  using binary_t = Json::binary_t;

  GraphSaxReader() = default;
  // For a text whose numbers at `overflow_ordinals` were blanked: each of
  // them counts as the number beyond the double range that it was.
  explicit GraphSaxReader(std::vector<std::size_t> overflow_ordinals)
      : overflow_ordinals_(std::move(overflow_ordinals)) {}

  SoundGraph& graph() { return graph_; }
  const std::string& error() const { return error_; }
  // Whether the read stopped at a number beyond the double range where any
  // value is skipped.
  bool stopped_at_skipped_overflow() const { return skipped_overflow_; }

  bool null() {
    const Slot slot = take_slot();
    return slot == Slot::UnitNull || slot == Slot::Skip || fail("unexpected null");
  }

  bool boolean(bool) { return take_slot() == Slot::Skip || fail("unexpected boolean"); }

  bool number_unsigned(number_unsigned_t value) {
    if (next_number_overflows()) return skip_overflowing_number();
    switch (take_slot()) {
      case Slot::NodeId:
        return set_u32(node().id, value);
      case Slot::FromNode:
        return set_u32(connection().from_node, value);
      case Slot::ToNode:
        return set_u32(connection().to_node, value);
      case Slot::Seed:
        graph_.seed = value;
        return true;
      case Slot::ParamValue:
        return set_param(static_cast<float>(value));
      case Slot::Width:
        return set_width(static_cast<float>(value));
      case Slot::Skip:
        return true;
      default:
        return fail("unexpected number");
    }
  }

  // The lexer reports only integers written with a minus sign here, "-0" included.
  bool number_integer(number_integer_t value) {
    if (next_number_overflows()) return skip_overflowing_number();
    const float as_float = value == 0 ? -0.0f : static_cast<float>(value);
    switch (take_slot()) {
      case Slot::ParamValue:
        return set_param(as_float);
      case Slot::Width:
        return set_width(as_float);
      case Slot::Skip:
        return true;
      default:
        return fail("unexpected negative or non-integer number");
    }
  }

  bool number_float(number_float_t value, const string_t& text) {
    if (next_number_overflows()) return skip_overflowing_number();
    const float as_float =
        is_integer_literal(text) ? integer_literal_to_float(text) : static_cast<float>(value);
    switch (take_slot()) {
      case Slot::ParamValue:
        return set_param(as_float);
      case Slot::Width:
        return set_width(as_float);
      case Slot::Skip:
        return true;
      default:
        return fail("unexpected non-integer or too large number");
    }
  }

  bool string(string_t& text) {
    switch (take_slot()) {
      case Slot::FromPort:
        connection().from_port = std::move(text);
        return true;
      case Slot::ToPort:
        connection().to_port = std::move(text);
        return true;
      case Slot::Kind: {
        const auto tag = names::find<NodeKind::Tag>(names::kNodeKinds, text);
        if (!tag || names::has_payload(*tag)) return fail("not a node kind without data");
        node().kind = NodeKind::unit(*tag);
        return true;
      }
      case Slot::Wave: {
        const auto wave = names::find<OscillatorType::Wave>(names::kWaves, text);
        if (!wave || *wave == OscillatorType::Wave::Pulse)
          return fail("not a waveform without data");
        node().kind.oscillator = OscillatorType{*wave, 0.0f};
        return true;
      }
      case Slot::Noise:
        return set_enum(node().kind.noise, names::kNoises, text);
      case Slot::Filter:
        return set_enum(node().kind.filter, names::kFilters, text);
      case Slot::LfoShape:
        return set_enum(node().kind.lfo, names::kLfoShapes, text);
      case Slot::ConnectionKind:
        return set_enum(connection().kind, names::kConnectionKinds, text);
      case Slot::Skip:
        return true;
      default:
        return fail("unexpected string");
    }
  }

  bool binary(binary_t&) { return fail("unexpected binary value"); }

  bool start_object(std::size_t) { return open(&Opening::object, "unexpected object"); }
  bool start_array(std::size_t) { return open(&Opening::array, "unexpected array"); }

  bool key(string_t& name) {
    Level& level = stack_.back();
    const Frame frame = level.frame;
    if (frame == Frame::Skipped) {
      level.next = Slot::Skip;
      return true;
    }
    if (frame == Frame::Params) {
      param_name_ = std::move(name);
      level.next = Slot::ParamValue;
      return true;
    }
    if (is_variant(frame)) return variant_key(level, name);

    const std::span<const Field> fields = fields_of(frame);
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (fields[i].key != name) continue;
      const std::uint32_t bit = 1u << i;
      if (level.seen & bit) return fail("key given twice");
      level.seen |= bit;
      level.next = fields[i].slot;
      return true;
    }
    level.next = Slot::Skip;
    return true;
  }

  bool end_object() {
    const Level& level = stack_.back();
    if (is_variant(level.frame) && level.count != 1) return fail("variant object without a member");
    const std::size_t field_count = fields_of(level.frame).size();
    if (field_count != 0 && level.seen != (1u << field_count) - 1) return fail("missing key");
    stack_.pop_back();
    return true;
  }

  bool end_array() {
    const Level& level = stack_.back();
    if (is_record_array(level.frame) && level.count != fields_of(level.frame).size())
      return fail("too few elements");
    stack_.pop_back();
    return true;
  }

  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
    // 406: a number beyond the double range.
    if (e.id == 406 && value_is_skipped()) skipped_overflow_ = true;
    return fail("malformed JSON at byte " + std::to_string(position));
  }

 private:
  // The slot of the value that starts now; advances array positions.
  Slot take_slot() {
    if (stack_.empty()) return Slot::Graph;
    Level& level = stack_.back();
    switch (level.frame) {
      case Frame::NodeList:
        return Slot::Node;
      case Frame::ConnectionList:
        return Slot::Connection;
      case Frame::Skipped:
        return Slot::Skip;
      default:
        break;
    }
    if (is_record_array(level.frame)) {
      const std::span<const Field> fields = fields_of(level.frame);
      if (level.count >= fields.size()) return Slot::None;
      return fields[level.count++].slot;
    }
    return level.next;
  }

  // Whether a value starting now would be skipped; takes no slot.
  bool value_is_skipped() const {
    return !stack_.empty() &&
           (stack_.back().frame == Frame::Skipped || stack_.back().next == Slot::Skip);
  }

  bool next_number_overflows() {
    const std::size_t ordinal = numbers_seen_++;
    if (next_overflow_ == overflow_ordinals_.size() ||
        overflow_ordinals_[next_overflow_] != ordinal)
      return false;
    ++next_overflow_;
    return true;
  }

  bool skip_overflowing_number() {
    return take_slot() == Slot::Skip || fail("number beyond the double range");
  }

  // Opens the container that the slot of the value holds in this form.
  bool open(std::optional<Frame> Opening::*form, const char* error) {
    const Slot slot = take_slot();
    const std::optional<Frame> frame = container_for(slot, form);
    if (!frame) return fail(error);
    if (slot == Slot::Node) graph_.nodes.emplace_back();
    if (slot == Slot::Connection) graph_.connections.emplace_back();
    if (slot == Slot::Params) param_index_.clear();
    return push(*frame);
  }

  bool push(Frame frame) {
    if (stack_.size() >= static_cast<std::size_t>(kMaxDocumentDepth))
      return fail("nested too deeply");
    stack_.push_back(Level{frame});
    return true;
  }

  bool variant_key(Level& level, const std::string& name) {
    if (level.count++ != 0) return fail("variant object with a second member");
    level.next = Slot::UnitNull;
    switch (level.frame) {
      case Frame::KindVariant: {
        const auto tag = names::find<NodeKind::Tag>(names::kNodeKinds, name);
        if (!tag) return fail("unknown node kind");
        node().kind = NodeKind::unit(*tag);
        switch (*tag) {
          case NodeKind::Tag::Oscillator:
            level.next = Slot::Wave;
            break;
          case NodeKind::Tag::Noise:
            level.next = Slot::Noise;
            break;
          case NodeKind::Tag::Filter:
            level.next = Slot::Filter;
            break;
          case NodeKind::Tag::Lfo:
            level.next = Slot::LfoShape;
            break;
          default:
            break;
        }
        return true;
      }
      case Frame::WaveVariant: {
        const auto wave = names::find<OscillatorType::Wave>(names::kWaves, name);
        if (!wave) return fail("unknown waveform");
        node().kind.oscillator = OscillatorType{*wave, 0.0f};
        if (*wave == OscillatorType::Wave::Pulse) level.next = Slot::PulseData;
        return true;
      }
      case Frame::NoiseVariant:
        return set_enum(node().kind.noise, names::kNoises, name);
      case Frame::FilterVariant:
        return set_enum(node().kind.filter, names::kFilters, name);
      case Frame::LfoVariant:
        return set_enum(node().kind.lfo, names::kLfoShapes, name);
      default:
        return set_enum(connection().kind, names::kConnectionKinds, name);
    }
  }

  template <typename Enum, std::size_t N>
  bool set_enum(Enum& target, const std::array<std::string_view, N>& variants,
                std::string_view name) {
    const auto value = names::find<Enum>(variants, name);
    if (!value) return fail("unknown variant name");
    target = *value;
    return true;
  }

  bool set_u32(std::uint32_t& target, number_unsigned_t value) {
    if (value > std::numeric_limits<std::uint32_t>::max()) return fail("integer above 32 bits");
    target = static_cast<std::uint32_t>(value);
    return true;
  }

  // ParamMap::set searches linearly; past a few names an index of the
  // current object keeps many parameters linear in the text's length.
  bool set_param(float value) {
    ParamMap& params = node().params;
    if (params.size() < kIndexedParamCount) {
      params.set(param_name_, value);
      return true;
    }
    if (param_index_.empty()) {
      std::size_t position = 0;
      for (const auto& entry : params) param_index_.emplace(entry.first, position++);
    }
    const auto [slot, added] = param_index_.try_emplace(param_name_, params.size());
    if (added) {
      params.append_absent(std::move(param_name_), value);
    } else {
      (params.begin() + static_cast<std::ptrdiff_t>(slot->second))->second = value;
    }
    return true;
  }

  bool set_width(float value) {
    node().kind.oscillator.width = value;
    return true;
  }

  bool fail(std::string message) {
    if (error_.empty()) error_ = std::move(message);
    return false;
  }

  GraphNode& node() { return graph_.nodes.back(); }
  Connection& connection() { return graph_.connections.back(); }

  SoundGraph graph_;
  std::vector<Level> stack_;
  std::string param_name_;
  std::unordered_map<std::string, std::size_t> param_index_;
  std::string error_;
  std::vector<std::size_t> overflow_ordinals_;
  std::size_t next_overflow_ = 0;
  std::size_t numbers_seen_ = 0;
  bool skipped_overflow_ = false;
};

bool report(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

}  // namespace

bool read_graph_document(std::string_view text, SoundGraph& out, std::string* error) {
  // The lexer would skip a byte-order mark silently; the text must start with JSON.
  if (text.starts_with("\xEF\xBB\xBF")) return report(error, "byte-order mark before the document");
  // The lexer takes a NUL byte for the end of the text; JSON has no place for one.
  if (text.find('\0') != std::string_view::npos) return report(error, "NUL byte in the document");
  try {
    GraphSaxReader reader;
    if (Json::sax_parse(text.data(), text.data() + text.size(), &reader)) {
      out = std::move(reader.graph());
      return true;
    }
    if (!reader.stopped_at_skipped_overflow())
      return report(error, reader.error().empty() ? "malformed JSON" : reader.error());

    // A skipped value may hold any well-formed number, but the lexer refuses
    // one beyond the double range wherever it stands: read again with each
    // such number blanked and marked, so that it fails only where it is kept.
    std::string blanked(text);
    GraphSaxReader second(blank_overflowing_numbers(blanked));
    if (!Json::sax_parse(blanked.data(), blanked.data() + blanked.size(), &second))
      return report(error, second.error().empty() ? "malformed JSON" : second.error());
    out = std::move(second.graph());
    return true;
  } catch (const std::bad_alloc&) {
    return report(error, "out of memory");
  } catch (const std::exception& e) {
    return report(error, e.what());
  }
}

}  // namespace tonalith
