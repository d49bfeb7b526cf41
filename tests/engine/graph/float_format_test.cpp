/*
 * Tests float_text, which turns floats into text. Numbers with a decimal exponent from -6 to 12
 * are written positionally, and whole numbers get ".0". Other numbers use a mantissa with an e+ or
 * e- exponent and no trailing ".0". Non-finite values become "null". A fixed table checks the
 * exact forms at the boundaries, and negative zero keeps its sign. A random sweep checks two
 * properties on every finite bit pattern it draws: the text must read back to the identical bits,
 * and it must use no more significant digits than a brute-force %e search finds.
 */
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

#include "engine/graph/float_text.h"

namespace tonalith {
namespace {

struct FloatCase {
  float value;
  const char* text;
};

TEST(FloatText, WritesTheDocumentForms) {
  const FloatCase cases[] = {
      {440.0f, "440.0"},
      {0.5f, "0.5"},
      {0.1f, "0.1"},
      {0.001f, "0.001"},
      {20000.0f, "20000.0"},
      {-3.25f, "-3.25"},
      {0.000001f, "0.000001"},
      {0.0000001f, "1e-7"},
      {1.5e-7f, "1.5e-7"},
      {1e12f, "1000000000000.0"},
      {1e13f, "1e+13"},
      {1.5e13f, "1.5e+13"},
      {std::numeric_limits<float>::max(), "3.4028235e+38"},
      {std::numeric_limits<float>::denorm_min(), "1e-45"},
      {-std::numeric_limits<float>::denorm_min(), "-1e-45"},
      {0.0f, "0.0"},
      {-0.0f, "-0.0"},
      {1.0f, "1.0"},
      {220.0f, "220.0"},
      {0.25f, "0.25"},
      {16777216.0f, "16777216.0"},
      {123456.79f, "123456.79"},
      {-0.0123f, "-0.0123"},
      {9.999999e12f, "9999999000000.0"},  // exponent 12, still positional
      {1.25e-6f, "0.00000125"},           // exponent -6, still positional
      {9.5e-7f, "9.5e-7"},                // exponent -7
      {1e-38f, "1e-38"},
      {std::numeric_limits<float>::min(), "1.1754944e-38"},
      {-1.0e20f, "-1e+20"},
  };
  // Streaming the expected text labels which case failed.
  for (const FloatCase& c : cases) EXPECT_EQ(float_text(c.value), c.text) << c.text;
}

TEST(FloatText, WritesNullForNonFinite) {
  EXPECT_EQ(float_text(std::numeric_limits<float>::infinity()), "null");
  EXPECT_EQ(float_text(-std::numeric_limits<float>::infinity()), "null");
  EXPECT_EQ(float_text(std::numeric_limits<float>::quiet_NaN()), "null");
}

// Fewest significant digits of a %e rendering that reads back exactly.
int naive_shortest_digits(float value) {
  for (int precision = 0; precision < 9; ++precision) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*e", precision, static_cast<double>(value));
    if (std::strtof(buffer, nullptr) == value) return precision + 1;
  }
  return 9;
}

// Counts significant digits before any exponent. Leading zeros go, so "0.00000125" gives 3.
// Trailing zeros also go, so "440.0" gives 2. The text needs a nonzero digit, or find_first_not_of
// yields npos and substr throws; that is why the caller skips zero.
int significant_digits(const std::string& text) {
  std::string digits;
  for (const char c : text) {
    if (c == 'e') break;
    if (c >= '0' && c <= '9') digits += c;
  }
  const auto first = digits.find_first_not_of('0');
  digits = digits.substr(first);
  // Trailing zeros of a positional whole number are not significant.
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  return static_cast<int>(digits.size());
}

TEST(FloatText, RandomFloatsReadBackExactlyWithNoMoreDigitsThanNeeded) {
  // A fixed seed keeps the sweep reproducible.
  std::mt19937 random(12345);
  for (int i = 0; i < 200000; ++i) {
    // Raw 32-bit patterns cover subnormals, both signs and every exponent, not just a uniform
    // range.
    const float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    if (!std::isfinite(value)) continue;
    const std::string text = float_text(value);
    float back = 0.0f;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), back);
    // The whole text must be consumed; a trailing character or "null" fails here.
    ASSERT_EQ(result.ptr, text.data() + text.size()) << text;
    // Comparing bits rather than values tells -0.0 apart from 0.0.
    ASSERT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(value)) << text;
    if (value != 0.0f) {
      ASSERT_LE(significant_digits(text), naive_shortest_digits(value)) << text;
    }
  }
}

}  // namespace
}  // namespace tonalith
