#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// The two halves of a JSON string that the snapshot file reads and writes
// in bulk, with the rules nlohmann-json applies, so that both give the bytes
// and the verdicts the library itself would.

// The bytes that go over as they are inside a JSON string, both ways:
// printable ASCII other than the quote and the backslash.
inline constexpr std::array<bool, 256> plainJsonStringBytes = [] {
  std::array<bool, 256> plain{};
  for (int byte = 0x20; byte < 0x80; ++byte) plain[byte] = byte != '"' && byte != '\\';
  return plain;
}();

// The length of the well-formed UTF-8 sequence that starts at `at` (1 to 4),
// or 0 when the bytes there are not one: a stray continuation byte, an
// overlong form, a surrogate, a code point above U+10FFFF, or a cut-off end.
std::size_t utf8SequenceLength(const unsigned char* at, const unsigned char* end);

// Appends `utf8` as a quoted JSON string, escaped the way nlohmann-json's
// compact dump escapes it: the short escapes for quote, backslash, \b \f \n
// \r \t, \u00xx in lower case for the other control characters, every other
// character as it is. False, with `out` partly written, when `utf8` is not
// well-formed UTF-8 (the library would throw there).
bool appendJsonString(std::string& out, std::string_view utf8);
