/*
 * Writes a float as the shortest decimal text that reads back to the same float: std::to_chars
 * gives the digits and exponent in scientific form, and these are then laid out positionally or as
 * mantissa and exponent; float_text wraps the result in a new string.
 */
#include "engine/graph/float_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace tonalith {
namespace {

constexpr int kLowestPositionalExponent = -6;
constexpr int kHighestPositionalExponent = 12;

}  // namespace

void append_float_text(std::string& out, float value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  // Tested before the zero case, so negative zero is written as "-0.0".
  if (std::signbit(value)) out += '-';
  if (value == 0.0f) {
    out += "0.0";
    return;
  }

  // Shortest round-trip scientific form of the magnitude, "d[.ddd]e±XX";
  // to_chars picks the nearest candidate among those of the shortest length.
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                    std::chars_format::scientific);
  const char* const end = result.ptr;
  const char* e = buffer;
  while (e != end && *e != 'e') ++e;

  char digits[16];
  int digit_count = 0;
  for (const char* p = buffer; p != e; ++p)
    if (*p != '.') digits[digit_count++] = *p;

  int exponent = 0;
  // from_chars takes no leading '+', so it is stepped over; "e+02" yields 2.
  std::from_chars(e + 1 + (e[1] == '+' ? 1 : 0), end, exponent);

  if (exponent < kLowestPositionalExponent || exponent > kHighestPositionalExponent) {
    out += digits[0];
    if (digit_count > 1) {
      out += '.';
      out.append(digits + 1, digit_count - 1);
    }
    out += 'e';
    out += exponent < 0 ? '-' : '+';
    out += std::to_string(std::abs(exponent));
    return;
  }

  // Example: 0.001 gives digits "1" and exponent -3, so the output is "0.", two zeros, then "1".
  if (exponent < 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-exponent - 1), '0');
    out.append(digits, digit_count);
    return;
  }

  // Example: 440 gives "4.4e+02", digits "44", exponent 2 and three whole digits, so the output is
  // "44", one zero and ".0"; 3.25 takes the else branch as "3", "." and "25".
  const int whole_digits = exponent + 1;
  if (digit_count <= whole_digits) {
    out.append(digits, digit_count);
    out.append(static_cast<std::size_t>(whole_digits - digit_count), '0');
    out += ".0";
  } else {
    out.append(digits, whole_digits);
    out += '.';
    out.append(digits + whole_digits, digit_count - whole_digits);
  }
}

std::string float_text(float value) {
  std::string text;
  append_float_text(text, value);
  return text;
}

}  // namespace tonalith
