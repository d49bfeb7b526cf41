#include "app/src/services/json_string.h"

namespace {

bool isContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// The escape of a byte below 0x20, a quote or a backslash; null for the others.
const char* shortEscape(unsigned char byte) {
  switch (byte) {
    case '\b':
      return "\\b";
    case '\t':
      return "\\t";
    case '\n':
      return "\\n";
    case '\f':
      return "\\f";
    case '\r':
      return "\\r";
    case '"':
      return "\\\"";
    case '\\':
      return "\\\\";
    default:
      return nullptr;
  }
}

}  // namespace

std::size_t utf8SequenceLength(const unsigned char* at, const unsigned char* end) {
  const unsigned char lead = *at;
  if (lead < 0x80) return 1;
  // The range of the second byte depends on the lead byte; the others are
  // plain continuation bytes (the table of well-formed sequences).
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (static_cast<std::size_t>(end - at) < length) return 0;
  if (at[1] < low || at[1] > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (!isContinuation(at[i])) return 0;
  }
  return length;
}

bool appendJsonString(std::string& out, std::string_view utf8) {
  const auto* at = reinterpret_cast<const unsigned char*>(utf8.data());
  const auto* end = at + utf8.size();
  out += '"';
  while (at < end) {
    // A run of plain ASCII goes over as it is.
    const unsigned char* run = at;
    while (at < end && plainJsonStringBytes[*at]) ++at;
    out.append(reinterpret_cast<const char*>(run), static_cast<std::size_t>(at - run));
    if (at == end) break;
    if (*at >= 0x80) {
      const std::size_t length = utf8SequenceLength(at, end);
      if (length == 0) return false;
      out.append(reinterpret_cast<const char*>(at), length);
      at += length;
    } else if (const char* escape = shortEscape(*at)) {
      out += escape;
      ++at;
    } else {
      static constexpr char hex[] = "0123456789abcdef";
      out += "\\u00";
      out += hex[*at >> 4];
      out += hex[*at & 0xF];
      ++at;
    }
  }
  out += '"';
  return true;
}
