/*
 * Builds pretty-printed JSON into one string. empty_ holds one flag per open container, and
 * next_line uses it to put a comma before every entry but the first and to indent by depth. close
 * indents the closing bracket only when the container got entries, so empty ones stay "{}" or
 * "[]". Callers balance begin and end calls and call key or element before each value inside a
 * container.
 */
#include "engine/graph/json_text_writer.h"

#include <charconv>

#include "engine/graph/float_text.h"

namespace tonalith {

void JsonTextWriter::open(char bracket) {
  out_ += bracket;
  empty_.push_back(true);
}

void JsonTextWriter::close(char bracket) {
  const bool was_empty = empty_.back();
  empty_.pop_back();
  if (!was_empty) indent(empty_.size());
  out_ += bracket;
}

void JsonTextWriter::next_line() {
  if (!empty_.back()) out_ += ',';
  empty_.back() = false;
  indent(empty_.size());
}

void JsonTextWriter::indent(std::size_t level) {
  out_ += '\n';
  out_.append(2 * level, ' ');
}

void JsonTextWriter::key(std::string_view name) {
  next_line();
  append_json_string(out_, name);
  out_ += ": ";
}

void JsonTextWriter::string(std::string_view text) {
  append_json_string(out_, text);
}

void JsonTextWriter::unsigned_integer(std::uint64_t value) {
  char buffer[24];
  // 24 bytes hold the 20 digits of the largest 64-bit value.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out_.append(buffer, result.ptr);
}

void JsonTextWriter::float32(float value) {
  append_float_text(out_, value);
}

void append_json_string(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (const char c : text) {
    // Unsigned, so UTF-8 bytes at 0x80 and above are copied rather than caught by the control-byte
    // test below.
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        if (byte < 0x20) {
          out += "\\u00";
          out += kHex[byte >> 4];
          out += kHex[byte & 0xF];
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

}  // namespace tonalith
