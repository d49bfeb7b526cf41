// Pretty-printed JSON text: two spaces per level, one member or element per
// line, "{}" and "[]" for empty containers, no trailing line break.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tonalith {

// Builds the document's text one container, key and value at a time.
class JsonTextWriter {
 public:
  void begin_object() { open('{'); }
  void end_object() { close('}'); }
  void begin_array() { open('['); }
  void end_array() { close(']'); }

  // Starts the next member of the innermost object; its value follows.
  void key(std::string_view name);
  // Starts the next element of the innermost array; its value follows.
  void element() { next_line(); }

  void string(std::string_view text);
  void unsigned_integer(std::uint64_t value);
  void float32(float value);

  std::string take() { return std::move(out_); }

 private:
  void open(char bracket);
  void close(char bracket);
  void next_line();
  void indent(std::size_t level);

  std::string out_;
  // One entry per open container: whether it holds no member yet.
  std::vector<bool> empty_;
};

// Appends `text` as a JSON string literal with the document's escapes.
void append_json_string(std::string& out, std::string_view text);

}  // namespace tonalith
